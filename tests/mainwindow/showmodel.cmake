dsp_add_test(test_main_show_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_show_model.cpp LIBS dsp_editor_all dsp_emulator QT)
dsp_add_test(test_main_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_pages.cpp LIBS dsp_editor_all dsp_emulator QT)
