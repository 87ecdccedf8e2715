dsp_add_test(test_mainwindow_dialog_look SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialog_look.cpp LIBS dsp_editor_all QT)
dsp_add_test(test_main_focus_marks SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_focus_marks.cpp LIBS dsp_editor_all dsp_emulator QT)
dsp_add_test(test_main_tab_reach SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_reach.cpp LIBS dsp_editor_all dsp_emulator QT)
