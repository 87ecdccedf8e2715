dsp_add_test(test_device_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files.cpp LIBS dsp_device)
if(TARGET dsp_device_qt)
  dsp_add_test(test_device_files_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files_qt.cpp LIBS dsp_device_qt QT)
endif()
