dsp_add_test(test_controls_meter SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_meter.cpp LIBS dsp_controls QT LABELS controls)
