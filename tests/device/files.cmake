dsp_add_test(test_device_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files.cpp LIBS dsp_device)
