dsp_add_test(test_channel_rules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_typed_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_delay_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_link_rules.cpp
  LIBS dsp_channels
  LABELS channels)
