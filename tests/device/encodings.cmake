dsp_add_test(test_device_encodings SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_encodings.cpp LIBS dsp_device)
