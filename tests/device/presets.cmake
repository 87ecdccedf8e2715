dsp_add_test(test_presets SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_presets.cpp LIBS dsp_editor_all dsp_emulator QT)
