dsp_add_test(test_controls_plot SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plot.cpp LIBS dsp_controls QT LABELS controls)
