dsp_add_test(test_channel_rules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_typed_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_delay_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_link_rules.cpp
  LIBS dsp_channels
  LABELS channels)

# The channel pages through the real window set against the emulator.
foreach(t strips delay matrix links)
  dsp_add_test(test_channel_${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_channel_${t}.cpp
    LIBS dsp_editor_all dsp_emulator
    QT
    LABELS channels)
endforeach()
