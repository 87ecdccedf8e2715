dsp_add_test(test_emulator SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_emulator.cpp LIBS dsp_emulator)
dsp_add_test(test_emulator_hid SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fake_hid.cpp LIBS dsp_emulator QT)
