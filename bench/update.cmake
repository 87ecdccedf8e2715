# A whole firmware update at the updater's own timings, its window against the
# emulator's update side.
dsp_add_bench(bench_update
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_update.cpp
  LIBS dsp_updater dsp_emulator dsp_bench_qt_main)
