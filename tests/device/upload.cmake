dsp_add_test(test_device_fir_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fir_pages.cpp LIBS dsp_device dsp_emulator)
dsp_add_test(test_device_upload SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_upload.cpp LIBS dsp_editor_all dsp_emulator QT)
