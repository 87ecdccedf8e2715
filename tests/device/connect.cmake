if(TARGET dsp_device_qt AND TARGET dsp_emulator)
  dsp_add_test(test_device_connect
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_connect.cpp
    LIBS dsp_editor_all dsp_emulator
    QT LABELS link)
endif()
