# A gain move on a linked group of six outputs, main window against the
# emulator, to the repaint.
dsp_add_bench(bench_gain
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gain.cpp
  LIBS dsp_editor_all dsp_emulator dsp_bench_qt_main)
