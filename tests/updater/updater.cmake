# The firmware updater: its rules, its link (also under ThreadSanitizer, which
# compiles only the link and window programs: so a program of its own), its
# window against the emulator's update side, the form as it opens (shown and
# painted, so not in the ThreadSanitizer build; also compared with
# window-shot's picture of it), and the image embedding tool.
dsp_add_test(test_updater_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_rules.cpp
  LIBS dsp_updater_core)
dsp_add_test(test_updater_link
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_link.cpp
  LIBS dsp_updater_core
  ALONE
  LABELS link)
dsp_add_test(test_updater_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_window.cpp
  LIBS dsp_updater dsp_emulator
  QT)
dsp_add_test(test_updater_form
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_form.cpp
  LIBS dsp_updater dsp_emulator
  QT
  DEFINITIONS DSP_WINDOW_SHOT="$<TARGET_FILE:window-shot>"
  DEPENDS window-shot)

# The embedding tool: refusals run the tool; a source it writes at build time
# from synthetic images (made by a small program here) is compiled into the test.
add_executable(updater_make_test_images ${CMAKE_CURRENT_LIST_DIR}/make_test_images.cpp)
dsp_target_defaults(updater_make_test_images)
dsp_qt_free(updater_make_test_images)
target_link_libraries(updater_make_test_images PRIVATE dsp_updater_core)
set(_upd_images ${CMAKE_CURRENT_BINARY_DIR}/embed_test_images)
add_custom_command(
  OUTPUT ${_upd_images}/firmware.hex ${_upd_images}/dsp.txt
  COMMAND updater_make_test_images ${_upd_images}
  DEPENDS updater_make_test_images
  VERBATIM)
add_custom_command(
  OUTPUT ${_upd_images}/CompiledImages.cpp
  COMMAND dsp-update-embed --mcu-hex ${_upd_images}/firmware.hex --dsp-table ${_upd_images}/dsp.txt
          --out ${_upd_images}/CompiledImages.cpp
  DEPENDS dsp-update-embed ${_upd_images}/firmware.hex ${_upd_images}/dsp.txt
  VERBATIM)
dsp_add_test(test_updater_embed
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_updater_embed.cpp
  SUPPORT ${_upd_images}/CompiledImages.cpp
  LIBS dsp_updater_core
  DEFINITIONS DSP_UPDATE_EMBED="$<TARGET_FILE:dsp-update-embed>"
  DEPENDS dsp-update-embed)

# The corpus test compiles every fuzz target; the updater's need its core.
if(TARGET test_fuzz_corpus)
  target_link_libraries(test_fuzz_corpus PRIVATE dsp_updater_core)
endif()
