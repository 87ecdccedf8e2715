dsp_add_test(test_platform_layer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_platform_layer.cpp
  LIBS dsp_platform
  QT)
dsp_add_test(test_platform_application
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_platform_application.cpp
  LIBS dsp_platform)
dsp_add_test(test_typed_number
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_typed_number.cpp
  LIBS dsp_platform_core)
# The links' worker thread: also under ThreadSanitizer, so a program of its own.
dsp_add_test(test_stoppable_worker
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_stoppable_worker.cpp
  LIBS dsp_platform_core
  ALONE
  LABELS link)
dsp_add_test(test_font_table
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_font_table.cpp
  LIBS dsp_platform_core)
