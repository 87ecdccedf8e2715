dsp_add_test(test_platform_layer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_platform_layer.cpp
  LIBS dsp_platform
  QT)
