# The fuzz targets. For each name: <name>.cpp here defines LLVMFuzzerTestOneInput,
# corpus/<name>/ holds its seed inputs, <name>.dict the tokens the mutations use,
# and PELTA_FUZZ_SOURCES_<name> lists the program's sources it needs (under src/).
set(PELTA_FUZZ_TARGETS hole_file)

set(PELTA_FUZZ_SOURCES_hole_file
  model/blast_hole.cpp
  model/compact_string.cpp
  model/diagnostics.cpp
  model/large_block_allocator.cpp
  model/number_text.cpp
  model/time_stamp.cpp
  model/utf8_text.cpp
  formats/hole_csv.cpp
  formats/stored_text.cpp
  timing/firing_times.cpp)
