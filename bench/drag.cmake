# Dragging a PEQ band on a response plot of the real main window, against
# the emulator.
dsp_add_bench(bench_drag
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_drag.cpp
  LIBS dsp_editor_all dsp_emulator dsp_bench_qt_main)
