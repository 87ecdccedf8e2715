dsp_add_test(test_device_parameter_block SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_parameter_block.cpp LIBS dsp_device)
dsp_add_test(test_device_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_model.cpp LIBS dsp_device)
