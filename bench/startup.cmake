# Start-up of the editor's windows to the first paint of the main window.
dsp_add_bench(bench_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
  LIBS dsp_editor_all dsp_bench_qt_main)
