dsp_add_test(test_device_parameter_block SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_parameter_block.cpp LIBS dsp_device)
