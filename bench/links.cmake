# Round trips through the links and the device emulator.
dsp_add_bench(bench_links
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_links.cpp
  LIBS dsp_device_qt dsp_emulator dsp_bench_qt_main)
