dsp_add_test(test_device_constants SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_constants.cpp LIBS dsp_device)
