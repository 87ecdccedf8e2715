# window-shot takes every picture of the README and every page from the
# editor (and Out5's page and the code table in the Chinese language, and the
# updater's window): it ends well and writes each of them, as
# PNG pictures (what they show is looked at by eye). And the windows draw
# the same pixels whatever fonts and font settings the machine has: every
# picture is taken three times, with the machine's font configuration (where
# the test dependencies put the fonts that answer for the forms' family
# names on a desktop, and a Chinese face the machine prefers to the
# project's), with the project's fonts alone, and with the
# machine's fonts under rendering settings a desktop may choose (no
# antialiasing, the autohinter, full hinting, colour fringes); the three
# sets must be the same byte for byte. The first set goes into folders
# named relative to the folder window-shot is started in. Included by the
# tests' CMakeLists it declares the test; run with -P (SHOT = the program,
# OUT = a folder) it is the test.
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

cmake_policy(SET CMP0054 NEW)
# A folder of this run's own: runs of the suite side by side never share it.
string(RANDOM LENGTH 12 run)
set(OUT "${OUT}/${run}")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# The machine's configuration (or the one the caller chose); the project's
# fonts alone: the faces of their packages (platform/FontTable.h: DejaVu and
# the Chinese face), as the machine's font folders hold them, in a
# configuration of their own, which knows no other font and none of the
# machine's settings; and the machine's fonts with other settings.
set(machine "$ENV{FONTCONFIG_FILE}")
if(machine STREQUAL "")
  set(machine "/etc/fonts/fonts.conf")
endif()
file(MAKE_DIRECTORY "${OUT}/faces")
foreach(package fonts-dejavu-core fonts-droid-fallback)
  execute_process(COMMAND dpkg-query -L ${package} OUTPUT_VARIABLE files RESULT_VARIABLE rc ERROR_QUIET)
  string(REGEX MATCHALL "/usr/share/fonts/[^\n]+\\.ttf" faces "${files}")
  if(NOT rc EQUAL 0 OR NOT faces)
    message(FATAL_ERROR "the faces of ${package} are not installed (scripts/install-deps.sh installs them)")
  endif()
  foreach(face IN LISTS faces)
    get_filename_component(name "${face}" NAME)
    file(CREATE_LINK "${face}" "${OUT}/faces/${name}" SYMBOLIC)
  endforeach()
endforeach()
set(head "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n")
file(WRITE "${OUT}/alone.conf" "${head}  <dir>${OUT}/faces</dir>\n  <cachedir>${OUT}/cache</cachedir>\n</fontconfig>\n")
file(WRITE "${OUT}/settings.conf" "${head}  <include ignore_missing=\"yes\">${machine}</include>
  <match target=\"font\">
    <edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>
    <edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>
    <edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>
    <edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>
  </match>\n</fontconfig>\n")

# The machine's run names its folders relative to the folder it is started
# in, as a user types them (the editor makes its own folder current once the
# device has been read, so they must be taken from the start); the others
# name them absolute.
set(runs machine alone settings)
foreach(r IN LISTS runs)
  if(r STREQUAL "machine")
    set(conf "${machine}")
    set(into "${r}")
  else()
    set(conf "${OUT}/${r}.conf")
    set(into "${OUT}/${r}")
  endif()
  foreach(mode readme pages)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "FONTCONFIG_FILE=${conf}" "${SHOT}" --${mode} "${into}/${mode}"
                    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "window-shot --${mode} with ${r} fonts failed (${rc}):\n${err}")
    endif()
  endforeach()
endforeach()

foreach(name main-window level-meters response-plot band-table channel-page compressor-page)
  set(png "${OUT}/machine/readme/${name}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "window-shot wrote no ${name}.png")
  endif()
  file(READ "${png}" head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name}.png is no PNG picture")
  endif()
endforeach()

file(GLOB_RECURSE pictures RELATIVE "${OUT}/machine" "${OUT}/machine/*.png")
list(LENGTH pictures n)
if(NOT n EQUAL 23)
  message(FATAL_ERROR "window-shot wrote ${n} pictures, not the 6 of the README, the 14 pages, the 2 in Chinese and "
                      "the updater's")
endif()
set(differ "")
foreach(p IN LISTS pictures)
  file(SHA256 "${OUT}/machine/${p}" want)
  foreach(r alone settings)
    set(other "${OUT}/${r}/${p}")
    if(NOT EXISTS "${other}")
      string(APPEND differ "  ${p}: not written with ${r} fonts\n")
      continue()
    endif()
    file(SHA256 "${other}" got)
    if(NOT got STREQUAL want)
      string(APPEND differ "  ${p}: with ${r} fonts it differs from the machine's\n")
    endif()
  endforeach()
endforeach()
if(differ)
  message(FATAL_ERROR "the pictures depend on the machine's fonts (kept in ${OUT}):\n${differ}")
endif()
file(REMOVE_RECURSE "${OUT}")
message(STATUS "window-shot wrote every README picture; ${n} pictures (the Chinese ones among them), the same with the machine's fonts, the project's alone and other font settings")
