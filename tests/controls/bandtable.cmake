dsp_add_test(test_controls_bandtable SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bandtable.cpp LIBS dsp_controls QT LABELS controls)
dsp_add_test(test_controls_header_place SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_header_place.cpp LIBS dsp_controls_core LABELS controls)
