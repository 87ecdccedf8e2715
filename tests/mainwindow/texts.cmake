dsp_add_test(test_mainwindow_langtable SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_langtable.cpp LIBS dsp_editor_all)
dsp_add_test(test_mainwindow_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_windowlayout.cpp LIBS dsp_editor_all QT)
dsp_add_test(test_mainwindow_small_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_small_dialogs.cpp LIBS dsp_editor_all QT)
