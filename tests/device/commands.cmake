dsp_add_test(test_device_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_commands.cpp LIBS dsp_device)
