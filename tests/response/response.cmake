dsp_add_test(test_response
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_response_math.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_response_reference.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_response_plot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_response_cuts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_fir_taps.cpp
  LIBS dsp_response
  DEFINITIONS RESPONSE_REFERENCE_CSV="${CMAKE_CURRENT_LIST_DIR}/data/response_reference.csv"
  LABELS response)
