# The fuzz targets. For each name: <name>.cpp here defines LLVMFuzzerTestOneInput,
# corpus/<name>/ holds its seed inputs, <name>.dict the tokens the mutations use,
# and PELTA_FUZZ_SOURCES_<name> lists the program's sources it needs (under src/),
# or PELTA_FUZZ_WHOLE_CORE_<name> says it needs all of the core (every source of
# the core folders and the packages they are built on). PELTA_FUZZ_OPTIONS_<name>
# adds to or overrides the options of its run.
set(PELTA_FUZZ_TARGETS hole_file calculation drawing_file edit_list)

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

set(PELTA_FUZZ_SOURCES_calculation
  drawing/calculation.cpp
  model/number_text.cpp)

set(PELTA_FUZZ_SOURCES_drawing_file
  drawing/calculation.cpp
  formats/drawing_file.cpp
  model/colour.cpp
  model/compact_string.cpp
  model/drawing_store.cpp
  model/number_text.cpp
  model/time_stamp.cpp
  model/utf8_text.cpp
  view/drawing_layer.cpp
  view/hole_glyphs.cpp
  view/recording_canvas.cpp)

# The edit list reaches the controller, every tool, the time refresh and the writers.
# Its texts are refused beyond 256 characters and a pattern's size before it is laid
# out, so its inputs may be long enough to carry texts far beyond that; it may use no
# more than 1 GB.
set(PELTA_FUZZ_WHOLE_CORE_edit_list ON)
set(PELTA_FUZZ_OPTIONS_edit_list -max_len=65536 -rss_limit_mb=1024 -malloc_limit_mb=1024)
