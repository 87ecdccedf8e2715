dsp_add_test(test_mainwindow_lockdialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lockdialogs.cpp LIBS dsp_editor_all QT)
