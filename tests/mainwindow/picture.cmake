dsp_add_test(test_main_window_picture
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_window_picture.cpp
  LIBS dsp_editor_all
  QT)
