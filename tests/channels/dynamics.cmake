dsp_add_test(test_channels_dynamics_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dynamics_rules.cpp
  LIBS dsp_channels
  LABELS channels)
