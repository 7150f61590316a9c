# SPDX-License-Identifier: GPL-2.0-or-later
# Reads the includes of every .cpp and .h in src/${LAYER} and refuses
#  - a quoted include that does not begin with the layer's own folder or one
#    in SEES (the layers cmake/layers.cmake lets it see),
#  - a quoted include with "..", "." or no folder at all: the compiler would
#    look for it beside the including file, past the include trees,
#  - an angle include of headers OWNED by other layers (pattern=layers).
# On success it touches STAMP.

cmake_minimum_required(VERSION 3.25)

file(GLOB files ${SOURCE_DIR}/src/${LAYER}/*.cpp ${SOURCE_DIR}/src/${LAYER}/*.h)
separate_arguments(seen UNIX_COMMAND "${SEES}")
list(APPEND seen ${LAYER})
# The owned headers come as pattern=layers entries separated by commas.
string(REPLACE "," ";" OWNED "${OWNED}")

set(faults)
foreach(file ${files})
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(path "${CMAKE_MATCH_1}")
      string(REPLACE "/" ";" parts "${path}")
      list(LENGTH parts depth)
      list(GET parts 0 folder)
      if(depth LESS 2 OR "${path}" MATCHES "(^|/)\\.\\.?(/|$)")
        list(APPEND faults "${shown}: \"${path}\" is found beside the file; name it from its layer's folder")
      elseif(NOT folder IN_LIST seen)
        list(APPEND faults "${shown}: \"${path}\": layer ${LAYER} does not see layer ${folder} (cmake/layers.cmake)")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      set(path "${CMAKE_MATCH_1}")
      foreach(owned ${OWNED})
        string(FIND "${owned}" "=" cut REVERSE)
        string(SUBSTRING "${owned}" 0 ${cut} pattern)
        math(EXPR after "${cut} + 1")
        string(SUBSTRING "${owned}" ${after} -1 owners)
        separate_arguments(owners UNIX_COMMAND "${owners}")
        if("${path}" MATCHES "${pattern}" AND NOT LAYER IN_LIST owners)
          list(APPEND faults "${shown}: <${path}> belongs to layer ${owners}, not ${LAYER}")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Refused includes:\n  ${text}")
endif()
file(TOUCH ${STAMP})
