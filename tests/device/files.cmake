dsp_add_test(test_device_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files.cpp LIBS dsp_device)
if(TARGET dsp_device_qt)
  dsp_add_test(test_device_files_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files_qt.cpp LIBS dsp_device_qt QT)
endif()

# The fuzz corpus through the fuzz targets, without libFuzzer (a program of
# its own: the fuzz targets are compiled into it).
file(GLOB DSP_FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
dsp_add_test(test_fuzz_corpus SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fuzz_corpus.cpp ${DSP_FUZZ_TARGET_SOURCES}
             LIBS dsp_device dsp_controls_core dsp_response ALONE)
target_compile_definitions(test_fuzz_corpus PRIVATE DSP_FUZZ_CORPUS="${PROJECT_SOURCE_DIR}/fuzz/corpus")
