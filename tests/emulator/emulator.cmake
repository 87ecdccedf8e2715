dsp_add_test(test_emulator SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_emulator.cpp LIBS dsp_emulator)
dsp_add_test(test_emulator_hid SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fake_hid.cpp LIBS dsp_emulator QT)
# The program itself: it prints its address and frames; --quiet prints nothing.
add_test(NAME test_emulator_quiet
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scripts/quiet.sh $<TARGET_FILE:dsp-emulator>)
# --help prints the usage on stdout (status 0); a wrong option on stderr (2).
add_test(NAME test_emulator_usage
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scripts/usage.sh $<TARGET_FILE:dsp-emulator>)
