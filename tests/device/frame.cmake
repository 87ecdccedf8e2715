dsp_add_test(test_device_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frame.cpp LIBS dsp_device)
