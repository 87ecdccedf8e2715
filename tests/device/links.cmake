# The links: the engine against in-test fakes, and end to end against the
# device emulator over TCP loopback, a pseudo-terminal and the fake HID backend.
# Both are programs of their own: the ThreadSanitizer build compiles only them
# (scripts/test.sh).
dsp_add_test(test_device_link_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_link_core.cpp
  LIBS dsp_device
  ALONE
  LABELS link)
dsp_add_test(test_device_links
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_links.cpp
  LIBS dsp_device_qt dsp_emulator
  QT
  LABELS link)
