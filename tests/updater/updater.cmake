# The firmware updater: its rules, its link (also under ThreadSanitizer), its
# window against the emulator's update side, and the image embedding tool.
dsp_add_test(test_updater_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_rules.cpp
  LIBS dsp_updater_core)
dsp_add_test(test_updater_link
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_link.cpp
  LIBS dsp_updater_core
  LABELS link)
dsp_add_test(test_updater_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_window.cpp
  LIBS dsp_updater dsp_emulator
  QT)
