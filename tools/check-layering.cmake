# The folders of src/ are floors: each may include its own headers, those of
# the folders listed in its row, and wx headers (and GTK's, which wx runs on)
# only where its row says so.
# Any other include fails, with file and line; so does a folder that has no
# row. Run as a test:
#   cmake -DSOURCE_DIR=<checkout> -P tools/check-layering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# folder | wx or - | the folders below it that it may include
set(floors
  # the numerical core
  "data     | - |"
  "phase    | - | data"
  "recon    | - | data phase"
  # the program without a display
  "commands | - | data phase recon"
  "rules    | - | data phase recon"
  "forms    | - | data phase recon commands rules"
  "documents| - | data phase recon commands rules forms"
  "filepool | - | data phase recon commands rules forms documents"
  # the program on wxWidgets
  "wxkit    | wx| data phase recon commands rules forms documents filepool"
  "windows  | wx| data phase recon commands rules forms documents filepool wxkit"
  # the shell, the composition root
  "app      | wx| data phase recon commands rules forms documents filepool wxkit windows")

set(known "")
foreach(row IN LISTS floors)
  string(REPLACE "|" ";" cells "${row}")
  list(GET cells 0 folder)
  string(STRIP "${folder}" folder)
  list(APPEND known ${folder})
endforeach()

set(violations "")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}" AND NOT entry IN_LIST known)
    string(APPEND violations "\n  src/${entry}: a folder without a floor in tools/check-layering.cmake")
  endif()
endforeach()

foreach(row IN LISTS floors)
  string(REPLACE "|" ";" cells "${row}")
  list(GET cells 0 folder)
  list(GET cells 1 wx)
  list(GET cells 2 below)
  string(STRIP "${folder}" folder)
  string(STRIP "${wx}" wx)
  string(STRIP "${below}" below)
  string(REPLACE " " ";" allowed "${below}")
  list(APPEND allowed ${folder})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    # One list item per line: the characters that would split or join list
    # items are set aside first.
    file(READ "${source}" content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\\" "<backslash>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "^([^/]+)/")
        continue()
      endif()
      set(top "${CMAKE_MATCH_1}")
      if(top MATCHES "^(wx|gtk|gdk)$")
        if(NOT wx STREQUAL "wx")
          string(APPEND violations "\n  ${name}:${number}: ${line} (no ${top} in src/${folder})")
        endif()
      elseif(top IN_LIST known AND NOT top IN_LIST allowed)
        string(APPEND violations "\n  ${name}:${number}: ${line} (src/${folder} may not include src/${top})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that reach above their floor:${violations}")
endif()
message(STATUS "Layering: every folder of src/ includes only its own floor and those below")
