# Keeps the layers of the numerical core: src/data depends on nothing above it
# (no include of phase/, recon/ or the program's folders), and no core folder
# includes a wx header, nor do the dialogs' tables (src/forms). Run as a test:
#   cmake -DSOURCE_DIR=<checkout> -P tools/check-layering.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(violations "")
# folder, then the regular expression of the includes it must not have
set(rules
  "data|#include[ \t]*[\"<](phase|recon|app|dialogs|windows|filepool|wxcore)/"
  "data|#include[ \t]*<wx/"
  "phase|#include[ \t]*[\"<](app|dialogs|windows|filepool|wxcore)/"
  "phase|#include[ \t]*<wx/"
  "recon|#include[ \t]*[\"<](app|dialogs|windows|filepool|wxcore)/"
  "recon|#include[ \t]*<wx/"
  "forms|#include[ \t]*<wx/"
  "filepool|#include[ \t]*<wx/")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${rule}" ${start} -1 pattern)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(APPEND violations "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that reach above their layer:${violations}")
endif()
message(STATUS "Layering: the core reaches no layer above its own")
