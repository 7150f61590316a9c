# SPDX-License-Identifier: GPL-2.0-or-later
# The layer rule's own test (ctest: layer_rule). Each probe is a real source
# file of a layer with one include added that the rule must refuse; the
# check of cmake/check_includes.cmake runs on a copy of that file and has to
# fail, naming the include. The real tree must pass the same check.
#   cmake -DSOURCE_DIR=<repo> -DWORK=<scratch folder> -P cmake/test_layer_rule.cmake

cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/layers.cmake)
string(REPLACE ";" "," owned "${ORBIVEX_OWNED_HEADERS}")

# Runs the check on layer `layer` of the tree at `root`; sets `ok` and `out`.
function(run_check root layer)
  orbivex_layer_row(${layer} row)
  string(REPLACE ";" " " sees "${row_SEES}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DSEES=${sees}" "-DOWNED=${owned}" -DSOURCE_DIR=${root}
            -DSTAMP=${WORK}/stamp -P ${SOURCE_DIR}/cmake/check_includes.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    set(ok TRUE PARENT_SCOPE)
  else()
    set(ok FALSE PARENT_SCOPE)
  endif()
  set(out "${output}" PARENT_SCOPE)
endfunction()

set(failures)

# layer | file | the include added
set(probes
  "display|display.cpp|headless/headless_platform.h"
  "display|display.cpp|pictures/picture_files.h"
  "help|help_viewer.cpp|headless/headless_platform.h"
  "calc|link.cpp|../fields/field_table.h"
  "fields|commit.cpp|number_text.h"
  "fields|commit.cpp|./fields/number_text.h"
  "calc|antenna.cpp|fields/field_table.h"
  "display|display.cpp|<SDL.h>"
  "shell|calculator.cpp|<emscripten.h>")
foreach(probe ${probes})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 layer)
  list(GET parts 1 name)
  list(GET parts 2 header)
  if(header MATCHES "^<")
    set(line "#include ${header}")
  else()
    set(line "#include \"${header}\"")
  endif()
  file(REMOVE_RECURSE ${WORK}/probe)
  file(READ ${SOURCE_DIR}/src/${layer}/${name} text)
  file(WRITE ${WORK}/probe/src/${layer}/${name} "${line}\n${text}")
  run_check(${WORK}/probe ${layer})
  string(FIND "${out}" "${header}" named)
  if(ok)
    list(APPEND failures "${layer}/${name} with ${line} was let through")
  elseif(named EQUAL -1)
    list(APPEND failures "${layer}/${name} with ${line} was refused without naming it: ${out}")
  endif()
endforeach()

foreach(row ${ORBIVEX_LAYER_TABLE})
  string(REGEX MATCH "^ *([a-z]+)" matched "${row}")
  set(layer ${CMAKE_MATCH_1})
  if(IS_DIRECTORY ${SOURCE_DIR}/src/${layer})
    run_check(${SOURCE_DIR} ${layer})
    if(NOT ok)
      list(APPEND failures "the layer ${layer} as it is was refused: ${out}")
    endif()
  else()
    list(APPEND failures "the table names ${layer}, but src/${layer} is no folder")
  endif()
endforeach()

file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/src/*)
foreach(folder ${folders})
  get_filename_component(layer ${folder} NAME)
  orbivex_layer_row(${layer} row)
  if(IS_DIRECTORY ${folder} AND NOT row_FOUND)
    list(APPEND failures "src/${layer} is in no row of the table")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The layer rule:\n  ${text}")
endif()
message(STATUS "The layer rule: all probes refused, every layer as it is passes")
