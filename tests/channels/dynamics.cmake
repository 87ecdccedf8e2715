dsp_add_test(test_channels_dynamics_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dynamics_rules.cpp
  LIBS dsp_channels
  LABELS channels)
dsp_add_test(test_channels_dynamics_pages
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dynamics_pages.cpp
  LIBS dsp_editor_all dsp_emulator
  QT
  LABELS channels)
