# SPDX-License-Identifier: GPL-2.0-or-later
# Checks one object's reads (cmake/layer_compile.sh runs it after each
# compile): every file the compiler's dependency file DEPFILE lists, its
# symbolic links resolved, must be
#  - the source compiled (SOURCE), or a file directly in one of the ALLOWED folders
#    (the folders of the layers its row names, a test's own folder and
#    tests/support);
#  - or a file from outside the source and build trees (the system's and
#    the compiler's headers), and then of no library OWNED by a layer other
#    than this one.
# CONFIG holds UNIT (what is checked, for the messages), SOURCE_DIR,
# BINARY_DIR, ALLOWED, SEES and OWNED ("path pattern=layers" entries).
cmake_minimum_required(VERSION 3.25)
include(${CONFIG})

file(READ ${DEPFILE} text)
# One rule, "object: source header ...", its lines continued with "\".
string(REPLACE "\\\n" " " text "${text}")
string(REPLACE "\\ " "\t" text "${text}")
string(REGEX MATCH "^[^\n]*" text "${text}")
string(FIND "${text}" ": " colon)
math(EXPR colon "${colon} + 2")
string(SUBSTRING "${text}" ${colon} -1 text)
string(STRIP "${text}" text)
string(REGEX REPLACE "[ ]+" ";" reads "${text}")

set(unit_layer)
if(UNIT MATCHES "^layer (.*)$")
  set(unit_layer ${CMAKE_MATCH_1})
endif()
set(faults)
file(REAL_PATH "${SOURCE}" source BASE_DIRECTORY "${CWD}")
foreach(read ${reads})
  string(REPLACE "\t" " " read "${read}")
  file(REAL_PATH "${read}" real BASE_DIRECTORY "${CWD}")
  if(real STREQUAL source)
    continue()
  endif()
  get_filename_component(folder "${real}" DIRECTORY)
  if(folder IN_LIST ALLOWED)
    continue()
  endif()
  string(FIND "${real}" "${BINARY_DIR}/" in_build)
  string(FIND "${real}" "${SOURCE_DIR}/" in_source)
  if(in_build EQUAL 0)
    file(RELATIVE_PATH shown "${BINARY_DIR}" "${real}")
    list(APPEND faults "${read} (${shown} of the build folder): no written header its row lets it read")
  elseif(in_source EQUAL 0)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${real}")
    set(why "not a file directly in a layer it sees (${SEES})")
    if(shown MATCHES "^src/([^/]+)/[^/]+$")
      set(why "${UNIT} does not see layer ${CMAKE_MATCH_1} (sees: ${SEES})")
    endif()
    list(APPEND faults "${read} is ${shown}: ${why}")
  else()
    foreach(owned ${OWNED})
      string(FIND "${owned}" "=" cut REVERSE)
      string(SUBSTRING "${owned}" 0 ${cut} pattern)
      math(EXPR after "${cut} + 1")
      string(SUBSTRING "${owned}" ${after} -1 owners)
      separate_arguments(owners UNIX_COMMAND "${owners}")
      if("${real}" MATCHES "${pattern}" AND NOT unit_layer IN_LIST owners)
        list(JOIN owners " " owners)
        list(APPEND faults "${real} belongs to layer ${owners}")
      endif()
    endforeach()
  endif()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " shown)
  message("The layer rule refuses ${OBJECT} of ${UNIT}; it read\n  ${shown}")
  message(FATAL_ERROR "(cmake/layers.cmake holds the rows)")
endif()
