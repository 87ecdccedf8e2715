dsp_add_bench(bench_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_controls.cpp LIBS dsp_controls dsp_response dsp_bench_qt_main)
