dsp_add_test(test_mainwindow_presetdialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_presetdialogs.cpp LIBS dsp_editor_all QT)
