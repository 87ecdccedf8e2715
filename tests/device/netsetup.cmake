if(TARGET dsp_device_qt)
  dsp_add_test(test_device_netsetup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_netsetup.cpp LIBS dsp_editor_all QT)
endif()
