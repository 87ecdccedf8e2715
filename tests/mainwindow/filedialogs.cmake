# The system file dialogs in the window's style, and the folder the
# program's file dialogs open in, through the real main window.
dsp_add_test(test_mainwindow_file_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_file_dialogs.cpp LIBS dsp_editor_all QT)
