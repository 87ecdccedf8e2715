# The whole upload after connecting, main window against the emulator.
dsp_add_bench(bench_upload
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_upload.cpp
  LIBS dsp_editor_all dsp_emulator dsp_bench_qt_main)
