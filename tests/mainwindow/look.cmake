dsp_add_test(test_mainwindow_dialog_look SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialog_look.cpp LIBS dsp_editor_all QT)
