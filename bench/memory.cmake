# Memory under use: rounds of edits over every page of the real main window,
# against the emulator.
dsp_add_bench(bench_memory
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_memory.cpp
  LIBS dsp_editor_all dsp_emulator dsp_bench_qt_main Qt6::Test)
