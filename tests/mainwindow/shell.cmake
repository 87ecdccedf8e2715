dsp_add_test(test_main_controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_controls.cpp
  LIBS dsp_editor_all
  QT)
dsp_add_test(test_main_shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_shell.cpp
  LIBS dsp_editor_all
  QT)
