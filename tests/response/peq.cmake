# PEQ editing: the Qt-free rules, and the editing through the real main window
# against the emulator.
dsp_add_test(test_peq_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_peq_rules.cpp LIBS dsp_response LABELS response)
dsp_add_test(test_peq_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_peq_window.cpp LIBS dsp_editor_all dsp_emulator QT)
dsp_add_test(test_peq_pictures SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_peq_pictures.cpp LIBS dsp_editor_all dsp_emulator QT)
