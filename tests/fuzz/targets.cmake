# The fuzz targets. For each name: <name>.cpp here defines LLVMFuzzerTestOneInput,
# corpus/<name>/ holds its seed inputs, <name>.dict the tokens the mutations use,
# and PELTA_FUZZ_SOURCES_<name> lists the program's sources it needs (under src/).
set(PELTA_FUZZ_TARGETS hole_file calculation drawing_file)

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
