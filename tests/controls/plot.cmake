dsp_add_test(test_controls_plot SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plot.cpp LIBS dsp_controls QT LABELS controls)
dsp_add_test(test_controls_label_place SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_label_place.cpp LIBS dsp_controls_core LABELS controls)
