dsp_add_test(test_device_parameter_block SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_parameter_block.cpp LIBS dsp_device)
dsp_add_test(test_device_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_model.cpp LIBS dsp_device)
# test_files.cpp has a recorder host of its own by the same file-local name,
# so this one compiles outside the folder's unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/test_model.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
