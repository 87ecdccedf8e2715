# The rules of the cut, output-mode, FIR designer and FIR file editing that
# need no window: typed frequencies, the output FIR changes and their tap
# demands, the coefficient file reader.
dsp_add_test(test_cutsfir_rules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_typed_frequency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_output_fir.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_fir_file.cpp
  LIBS dsp_response
  LABELS response)

# The same through the real main window against the emulator.
dsp_add_test(test_cutsfir_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cutsfir_window.cpp
  LIBS dsp_editor_all dsp_emulator
  QT
  LABELS response)
