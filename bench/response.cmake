dsp_add_bench(bench_response SOURCES ${CMAKE_CURRENT_LIST_DIR}/response_bench.cpp LIBS dsp_response)
