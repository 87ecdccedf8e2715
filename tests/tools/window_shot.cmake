# window-shot takes every picture of the README from the editor: it ends well
# and writes each of them, as PNG pictures (what they show is looked at by
# eye). Included by the tests' CMakeLists it declares the test; run with -P
# (SHOT = the program, OUT = a folder) it is the test.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(TARGET window-shot)
    add_test(NAME test_tools_window_shot
             COMMAND ${CMAKE_COMMAND} -DSHOT=$<TARGET_FILE:window-shot> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/window-shot
                     -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(test_tools_window_shot PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
                         LABELS tools)
  endif()
  return()
endif()

# A folder of this run's own: runs of the suite side by side never share it.
string(RANDOM LENGTH 12 run)
set(OUT "${OUT}/${run}")
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${SHOT}" --readme "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window-shot failed (${rc}):\n${err}")
endif()
foreach(name main-window level-meters response-plot band-table channel-page compressor-page)
  set(png "${OUT}/${name}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "window-shot wrote no ${name}.png")
  endif()
  file(READ "${png}" head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name}.png is no PNG picture")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
message(STATUS "window-shot wrote every README picture")
