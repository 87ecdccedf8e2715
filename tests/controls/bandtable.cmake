dsp_add_test(test_controls_bandtable SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bandtable.cpp LIBS dsp_controls QT LABELS controls)
