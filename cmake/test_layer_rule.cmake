# SPDX-License-Identifier: GPL-2.0-or-later
# The layer rule's own test (ctest: layer_rule.<probe>). Each probe copies
# the probe tree (tests/layer_rule/tree), breaks the rule in one way, and
# configures and builds it with the generator and compiler of this build;
# the rule must refuse it with the text the probe names. The probe "as_is"
# builds the tree untouched, "shadow" one whose only change must stay unread.
#   cmake -DSOURCE_DIR=<repo> -DWORK=<scratch> -DPROBE=<name> -DGENERATOR=<g>
#         -DCXX=<compiler> -P cmake/test_layer_rule.cmake
# PROBE=list prints the probes' names; -DTOOLCHAIN=<file> builds the probe
# with a toolchain file instead (emscripten's: the browser build's compiler).

cmake_minimum_required(VERSION 3.25)

# name | what must be printed ("" : the build must succeed)
set(probes
  "as_is|"
  "macro|layer mid does not see layer side"
  "comment_in_directive|layer mid does not see layer side"
  "continued_line|layer mid does not see layer side"
  "include_next|layer mid does not see layer side"
  "import|layer mid does not see layer side"
  "angle_into_include_tree|layer mid does not see layer side"
  "absolute_path|layer mid does not see layer side"
  "inc_file|src/mid/side.inc is of no kind a layer holds"
  "subfolder|src/mid/sub is a folder inside a layer"
  "same_named_header|src/mid/low is a folder inside a layer"
  "symlinked_header|src/mid/side_link.h is a symbolic link"
  "symlinked_folder|src/mid/side_folder is a symbolic link"
  "extern_declaration|layer mid uses probe::sideValue(), defined in layer side only"
  "sideways_link|orbivex_mid links orbivex_side, a layer its row does not name"
  "file_outside_layers|src/stray.cpp lies outside every layer"
  "folder_in_no_row|src/extra is in no row of the layer table"
  "new_source_compiled|probe: this file is compiled"
  "owned_header|belongs to layer side"
  "test_sees_past_row|test_mid (tests/mid) does not see layer side"
  "shadow|")

if(PROBE STREQUAL list)
  foreach(probe ${probes})
    string(REGEX REPLACE "\\|.*" "" name "${probe}")
    message(NOTICE "${name}")
  endforeach()
  return()
endif()

set(expected "-")
foreach(probe ${probes})
  if(probe MATCHES "^${PROBE}\\|(.*)$")
    set(expected "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(expected STREQUAL "-")
  message(FATAL_ERROR "No probe ${PROBE}")
endif()

set(tree ${WORK}/${PROBE}/tree)
set(build ${WORK}/${PROBE}/build)
file(REMOVE_RECURSE ${WORK}/${PROBE})
file(COPY ${SOURCE_DIR}/tests/layer_rule/tree DESTINATION ${WORK}/${PROBE})
set(mid ${tree}/src/mid/mid.cpp)
file(READ ${mid} mid_text)

# Puts `line` on top of mid.cpp.
function(mid_reads line)
  file(WRITE ${mid} "${line}\n${mid_text}")
endfunction()

if(PROBE STREQUAL macro)
  mid_reads("#define PROBE_HEADER \"../side/side.h\"\n#include PROBE_HEADER")
elseif(PROBE STREQUAL comment_in_directive)
  mid_reads("#/**/include \"../side/side.h\"")
elseif(PROBE STREQUAL continued_line)
  mid_reads("#inc\\\nlude \"../side/side.h\"")
elseif(PROBE STREQUAL include_next)
  mid_reads("#include_next <../side/side/side.h>")
elseif(PROBE STREQUAL import)
  mid_reads("#import \"../side/side.h\"")
elseif(PROBE STREQUAL angle_into_include_tree)
  mid_reads("#include <../side/side/side.h>")
elseif(PROBE STREQUAL absolute_path)
  mid_reads("#include \"${tree}/src/side/side.h\"")
elseif(PROBE STREQUAL inc_file)
  file(WRITE ${tree}/src/mid/side.inc "#include \"../side/side.h\"\n")
  mid_reads("#include \"mid/side.inc\"")
elseif(PROBE STREQUAL subfolder)
  file(WRITE ${tree}/src/mid/sub/up.h "#include \"../../side/side.h\"\n")
  mid_reads("#include \"mid/sub/up.h\"")
elseif(PROBE STREQUAL same_named_header)
  # Found beside mid's file before low's own.
  file(WRITE ${tree}/src/mid/low/low.h "#pragma once\nnamespace probe { inline int lowValue() { return 5; } }\n")
elseif(PROBE STREQUAL symlinked_header)
  file(CREATE_LINK ../side/side.h ${tree}/src/mid/side_link.h SYMBOLIC)
  mid_reads("#include \"mid/side_link.h\"")
elseif(PROBE STREQUAL symlinked_folder)
  file(CREATE_LINK ../side ${tree}/src/mid/side_folder SYMBOLIC)
  mid_reads("#include \"mid/side_folder/side.h\"")
elseif(PROBE STREQUAL extern_declaration OR PROBE STREQUAL sideways_link)
  # No include at all: the declaration written out.
  file(APPEND ${mid} "namespace probe {\nint sideValue();\nint midSide() { return sideValue(); }\n}\n")
  if(PROBE STREQUAL sideways_link)
    file(WRITE ${tree}/probe.cmake "target_link_libraries(orbivex_mid PRIVATE orbivex_side)\n")
  endif()
elseif(PROBE STREQUAL file_outside_layers)
  file(WRITE ${tree}/src/stray.cpp "int stray() { return 0; }\n")
elseif(PROBE STREQUAL folder_in_no_row)
  file(WRITE ${tree}/src/extra/extra.cpp "int extra() { return 0; }\n")
elseif(PROBE STREQUAL new_source_compiled)
  file(WRITE ${tree}/src/mid/new_file.cpp "#error probe: this file is compiled\n")
elseif(PROBE STREQUAL owned_header)
  mid_reads("#include <zlib.h>")
elseif(PROBE STREQUAL test_sees_past_row)
  file(READ ${tree}/tests/mid/mid_test.cpp text)
  file(WRITE ${tree}/tests/mid/mid_test.cpp "#include \"../../src/side/side.h\"\n${text}")
elseif(PROBE STREQUAL shadow)
  # A test's own header named as the layer's: "mid/mid.h" must still be
  # the layer's.
  file(WRITE ${tree}/tests/mid/mid.h "#error the test suite's folder shadows the layer's header\n")
endif()

set(compiler -DCMAKE_CXX_COMPILER=${CXX})
if(TOOLCHAIN)
  set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR} ${compiler}
          -DORBIVEX_RULE_CMAKE_DIR=${SOURCE_DIR}/cmake
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(built 1)
if(configured EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                  RESULT_VARIABLE built OUTPUT_VARIABLE build_out ERROR_VARIABLE build_out)
  string(APPEND out "${build_out}")
endif()
# Messages come wrapped at any blank: compare with the blanks run together.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")

if(expected STREQUAL "")
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The probe ${PROBE} was refused, and must build:\n${out}")
  endif()
  message(STATUS "${PROBE}: builds")
elseif(built EQUAL 0)
  message(FATAL_ERROR "The probe ${PROBE} was let through:\n${out}")
else()
  string(FIND "${flat}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "The probe ${PROBE} was refused without \"${expected}\":\n${out}")
  endif()
  message(STATUS "${PROBE}: refused (${expected})")
endif()
file(REMOVE_RECURSE ${WORK}/${PROBE})
