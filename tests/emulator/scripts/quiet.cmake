# dsp-emulator --quiet prints nothing; without it, it prints its address
# (which shows the output is captured at all). Each run is ended by the
# time-out: the program serves until it is stopped.
#   cmake -DEMULATOR=<path> -P quiet.cmake
foreach(mode quiet loud)
  set(args --tcp 0)
  if(mode STREQUAL "quiet")
    list(APPEND args --quiet)
  endif()
  string(REPLACE ";" " " shown "${args}")
  execute_process(COMMAND ${EMULATOR} ${args} TIMEOUT 0.5
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "dsp-emulator ${shown} wrote to stderr: ${err}")
  endif()
  if(mode STREQUAL "quiet" AND NOT out STREQUAL "")
    message(FATAL_ERROR "dsp-emulator ${shown} printed: ${out}")
  endif()
  if(mode STREQUAL "loud" AND NOT out MATCHES "^listening on 127\\.0\\.0\\.1:[0-9]+")
    message(FATAL_ERROR "dsp-emulator ${shown} printed: '${out}'")
  endif()
endforeach()
