# SPDX-License-Identifier: GPL-2.0-or-later
# The machinery behind the layer table (cmake/layers.cmake, or a probe tree's
# own table): every layer and every test suite is built from its row alone,
# and what each one really uses is checked against its row.
#
#  - At configure time src/ is walked: a file outside every layer folder, a
#    folder (or a subfolder of a layer) in no row, a file of a kind a layer
#    does not hold and any symbolic link stop the configuration.
#  - Every object is compiled through cmake/layer_compile.sh, which after a
#    successful compile reads the compiler's own dependency file (every
#    header the preprocessor opened, whatever spelling reached it) and has
#    cmake/layer_depfile.cmake check each one against the row.
#  - Once the libraries exist, cmake/layer_symbols.cmake reads their symbol
#    tables with nm: a symbol a layer needs that is defined only in a layer
#    it does not see (an extern declaration, a link made sideways) stops the
#    build.
#  - At the end of configuration no layer may link a layer outside its row.
#
# The tables it reads: ORBIVEX_LAYER_TABLE ("layer | builds | sees"),
# ORBIVEX_TEST_TABLE ("suite | sees beyond its layer's row"),
# ORBIVEX_OWNED_HEADERS ("path pattern=layers"), ORBIVEX_LAYER_FILE_KINDS.

set(ORBIVEX_INCLUDE_TREES ${CMAKE_BINARY_DIR}/layer-include)
set(ORBIVEX_RULE_DIR ${CMAKE_BINARY_DIR}/layer-rule)
set(ORBIVEX_RULE_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

# The fields of the table's row for `layer`: <prefix>_BUILDS, <prefix>_SEES.
function(orbivex_layer_row layer prefix)
  foreach(row ${ORBIVEX_LAYER_TABLE})
    string(REGEX MATCH "^ *([a-z_]+) *\\| *([a-z ]*)\\|(.*)$" matched "${row}")
    if(NOT matched)
      message(FATAL_ERROR "The layer table: cannot read the row \"${row}\"")
    endif()
    if(CMAKE_MATCH_1 STREQUAL layer)
      string(STRIP "${CMAKE_MATCH_2}" builds)
      string(STRIP "${CMAKE_MATCH_3}" sees)
      separate_arguments(builds UNIX_COMMAND "${builds}")
      separate_arguments(sees UNIX_COMMAND "${sees}")
      set(${prefix}_BUILDS ${builds} PARENT_SCOPE)
      set(${prefix}_SEES ${sees} PARENT_SCOPE)
      set(${prefix}_FOUND TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${prefix}_FOUND FALSE PARENT_SCOPE)
endfunction()

# The layers of the table, in its order (lowest first).
function(orbivex_table_layers var)
  set(layers)
  foreach(row ${ORBIVEX_LAYER_TABLE})
    string(REGEX MATCH "^ *([a-z_]+)" matched "${row}")
    list(APPEND layers ${CMAKE_MATCH_1})
  endforeach()
  set(${var} ${layers} PARENT_SCOPE)
endfunction()

# What test suite `suite` sees: its layer, that layer's row, the extra
# layers of the suite's row and theirs. <prefix>_SEES, <prefix>_FOUND.
function(orbivex_test_row suite prefix)
  set(${prefix}_FOUND FALSE PARENT_SCOPE)
  foreach(row ${ORBIVEX_TEST_TABLE})
    string(REGEX MATCH "^ *([a-z_]+) *\\|(.*)$" matched "${row}")
    if(NOT matched)
      message(FATAL_ERROR "The test table: cannot read the row \"${row}\"")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL suite)
      continue()
    endif()
    string(STRIP "${CMAKE_MATCH_2}" extra)
    separate_arguments(extra UNIX_COMMAND "${extra}")
    set(sees)
    foreach(layer ${suite} ${extra})
      orbivex_layer_row(${layer} row)
      if(NOT row_FOUND)
        message(FATAL_ERROR "The test suite ${suite} sees ${layer}, which is in no row of the layer table")
      endif()
      list(APPEND sees ${layer} ${row_SEES})
    endforeach()
    list(REMOVE_DUPLICATES sees)
    set(${prefix}_SEES ${sees} PARENT_SCOPE)
    set(${prefix}_FOUND TRUE PARENT_SCOPE)
    return()
  endforeach()
endfunction()

# Walks src/ at configure time (see the head of this file). The checks are
# re-run whenever src/ changes: every folder is a configure dependency.
function(orbivex_check_tree)
  set(faults)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/*)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src)
  foreach(entry ${entries})
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${entry})
    file(RELATIVE_PATH inner ${CMAKE_SOURCE_DIR}/src ${entry})
    string(REPLACE "/" ";" parts "${inner}")
    list(LENGTH parts depth)
    list(GET parts 0 layer)
    if(IS_SYMLINK ${entry})
      list(APPEND faults "${shown} is a symbolic link: a layer's files are its own")
    elseif(IS_DIRECTORY ${entry})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${entry})
      orbivex_layer_row(${layer} row)
      if(depth GREATER 1)
        list(APPEND faults "${shown} is a folder inside a layer: a layer is one flat folder")
      elseif(NOT row_FOUND)
        list(APPEND faults "${shown} is in no row of the layer table")
      endif()
    elseif(depth LESS 2)
      list(APPEND faults "${shown} lies outside every layer")
    elseif(depth EQUAL 2)
      get_filename_component(name ${entry} NAME)
      set(known FALSE)
      foreach(kind ${ORBIVEX_LAYER_FILE_KINDS})
        if(name MATCHES "${kind}")
          set(known TRUE)
        endif()
      endforeach()
      if(NOT known)
        list(APPEND faults "${shown} is of no kind a layer holds (${ORBIVEX_LAYER_FILE_KINDS})")
      endif()
    endif()
  endforeach()
  orbivex_table_layers(layers)
  foreach(layer ${layers})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${layer})
      list(APPEND faults "the layer table names ${layer}, but src/${layer} is no folder")
    endif()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layer rule refuses the tree:\n  ${text}")
  endif()
endfunction()

# The .cpp files of layer `layer` that build `build` compiles: all of its
# folder, less those ORBIVEX_<other build>_ONLY_FILES keeps for the other
# and, when the ephemeris is left out, ORBIVEX_EPHEMERIS_FILES.
function(orbivex_layer_sources var layer build)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  if(build STREQUAL native)
    set(left_out ${ORBIVEX_WEB_ONLY_FILES})
  else()
    set(left_out ${ORBIVEX_NATIVE_ONLY_FILES})
  endif()
  if(ephemeris IN_LIST ORBIVEX_LEFT_OUT)
    list(APPEND left_out ${ORBIVEX_EPHEMERIS_FILES})
  endif()
  foreach(file ${left_out})
    list(REMOVE_ITEM found ${CMAKE_SOURCE_DIR}/src/${file})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The include tree of `layer`: <build>/layer-include/<layer>/<layer> -> src/<layer>.
function(orbivex_include_tree layer)
  file(MAKE_DIRECTORY ${ORBIVEX_INCLUDE_TREES}/${layer})
  if(NOT EXISTS ${ORBIVEX_INCLUDE_TREES}/${layer}/${layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${ORBIVEX_INCLUDE_TREES}/${layer}/${layer} SYMBOLIC)
  endif()
endfunction()

# Compiles every object of `target` through the checking launcher, with
# `sees` (layer names, "generated" for the build's written headers) and the
# folders under the source tree `folders` as what its objects may read.
# OWNED: the owned-header patterns apply (to layers; a test may set up its
# scratch files with POSIX calls of its own).
function(orbivex_check_reads target unit sees folders owned)
  set(allowed)
  foreach(layer ${sees})
    if(layer STREQUAL generated)
      list(APPEND allowed ${ORBIVEX_GENERATED_HEADERS})
    else()
      list(APPEND allowed "${CMAKE_SOURCE_DIR}/src/${layer}")
    endif()
  endforeach()
  list(APPEND allowed ${folders})
  set(config ${ORBIVEX_RULE_DIR}/reads-${target}.cmake)
  set(text "")
  foreach(pair "UNIT=${unit}" "SOURCE_DIR=${CMAKE_SOURCE_DIR}" "BINARY_DIR=${CMAKE_BINARY_DIR}"
               "ALLOWED=${allowed}" "SEES=${sees}")
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${pair}")
    string(APPEND text "set(${CMAKE_MATCH_1} [==[${CMAKE_MATCH_2}]==])\n")
  endforeach()
  if(owned)
    string(APPEND text "set(OWNED [==[${ORBIVEX_OWNED_HEADERS}]==])\n")
  endif()
  file(CONFIGURE OUTPUT ${config} CONTENT "${text}" @ONLY)
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
    "sh;${ORBIVEX_RULE_SCRIPTS}/layer_compile.sh;${CMAKE_COMMAND};${config}")
  # A change of the rule or of the row compiles the objects again.
  get_target_property(sources ${target} SOURCES)
  set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
    ${config} ${ORBIVEX_RULE_SCRIPTS}/layer_depfile.cmake)
endfunction()

# orbivex_layer(NAME <layer> [MODULE] [SOURCES ...]): the library
# orbivex_<layer> of the sources of its folder this build takes, static, or
# with MODULE one the entry point loads at run time (it carries its own copy
# of the static layers it sees).
function(orbivex_layer)
  cmake_parse_arguments(L "MODULE" "NAME" "SOURCES" ${ARGN})
  orbivex_layer_row(${L_NAME} row)
  if(NOT row_FOUND)
    message(FATAL_ERROR "The layer ${L_NAME} is not in the layer table")
  endif()
  orbivex_layer_sources(sources ${L_NAME} ${ORBIVEX_BUILD})
  list(APPEND sources ${L_SOURCES})
  orbivex_include_tree(${L_NAME})
  if(L_MODULE)
    add_library(orbivex_${L_NAME} MODULE ${sources})
    # Only its entry function is seen from outside.
    set_target_properties(orbivex_${L_NAME} PROPERTIES PREFIX "" OUTPUT_NAME orbivex-${L_NAME}
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  else()
    add_library(orbivex_${L_NAME} STATIC ${sources})
  endif()
  target_include_directories(orbivex_${L_NAME} PUBLIC ${ORBIVEX_INCLUDE_TREES}/${L_NAME})
  orbivex_check_reads(orbivex_${L_NAME} "layer ${L_NAME}" "${L_NAME};${row_SEES}" "" TRUE)
  set_property(GLOBAL APPEND PROPERTY ORBIVEX_BUILT_LAYERS ${L_NAME})
endfunction()

# Every layer of the table that this build (ORBIVEX_BUILD) takes, lowest
# first, but the entry point `main` and those in ORBIVEX_LEFT_OUT (a
# missing optional library); those in ORBIVEX_MODULE_LAYERS are modules.
# ORBIVEX_EXTRA_SOURCES_<layer> adds files the build writes.
function(orbivex_build_layers)
  orbivex_check_tree()
  orbivex_table_layers(layers)
  foreach(layer ${layers})
    orbivex_layer_row(${layer} row)
    if(layer STREQUAL main OR NOT ORBIVEX_BUILD IN_LIST row_BUILDS OR layer IN_LIST ORBIVEX_LEFT_OUT)
      continue()
    endif()
    set(kind)
    if(layer IN_LIST ORBIVEX_MODULE_LAYERS)
      set(kind MODULE)
    endif()
    orbivex_layer(NAME ${layer} ${kind} SOURCES ${ORBIVEX_EXTRA_SOURCES_${layer}})
  endforeach()
endfunction()

# Links `target` (a layer's library, the entry point, a test suite) with the
# built layers of `sees`; a module's headers only, never its code.
function(orbivex_link_seen target sees)
  get_property(built GLOBAL PROPERTY ORBIVEX_BUILT_LAYERS)
  foreach(dep ${sees})
    if(NOT dep IN_LIST built OR target STREQUAL orbivex_${dep})
      continue()
    endif()
    get_target_property(kind orbivex_${dep} TYPE)
    if(kind STREQUAL MODULE_LIBRARY)
      target_include_directories(${target} PRIVATE ${ORBIVEX_INCLUDE_TREES}/${dep})
    else()
      target_link_libraries(${target} PRIVATE orbivex_${dep})
    endif()
  endforeach()
endfunction()

# The entry point `target` of the `main` layer's sources in this build, and
# every built layer linked with the built layers its row names.
function(orbivex_entry_point target)
  orbivex_layer_sources(sources main ${ORBIVEX_BUILD})
  add_executable(${target} ${sources})
  orbivex_include_tree(main)
  target_include_directories(${target} PRIVATE ${ORBIVEX_INCLUDE_TREES}/main)
  orbivex_layer_row(main row)
  orbivex_check_reads(${target} "layer main" "main;${row_SEES}" "" TRUE)
  get_property(built GLOBAL PROPERTY ORBIVEX_BUILT_LAYERS)
  orbivex_link_seen(${target} "${row_SEES}")
  foreach(layer ${built})
    orbivex_layer_row(${layer} layer_row)
    orbivex_link_seen(orbivex_${layer} "${layer_row_SEES}")
  endforeach()
  set_property(GLOBAL PROPERTY ORBIVEX_ENTRY_POINT ${target})
  orbivex_check_symbols_before_link(${target} main)
endfunction()

# orbivex_test_suite(<suite> [SOURCES ...] [TARGET <name>]): the executable
# test_<suite> (or <name>) of tests/<suite>/*.cpp (or the sources given),
# which sees what the suite's row in the test table says, tests/support as
# "support/..." and its own folder. A test program beside a suite's own
# executable (the soak, a comparison with another program) is made with
# TARGET and the sources it has, under the row of the suite whose folder
# holds it.
function(orbivex_test_suite suite)
  cmake_parse_arguments(T "" "TARGET" "SOURCES" ${ARGN})
  orbivex_test_row(${suite} row)
  if(NOT row_FOUND)
    message(FATAL_ERROR "tests/${suite} is in no row of the test table")
  endif()
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${suite}/*.cpp)
  endif()
  if(NOT T_TARGET)
    set(T_TARGET test_${suite})
  endif()
  set(target ${T_TARGET})
  set(own ${CMAKE_SOURCE_DIR}/tests/${suite})
  if(NOT target STREQUAL test_${suite})
    set(own ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${target} ${T_SOURCES})
  # tests/support is reached through a tree of its own: tests/ itself is no
  # include folder, so "calc/link.h" never finds a file in tests/calc/.
  set(support_tree ${ORBIVEX_INCLUDE_TREES}/tests-support)
  file(MAKE_DIRECTORY ${support_tree})
  if(NOT EXISTS ${support_tree}/support)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests/support ${support_tree}/support SYMBOLIC)
  endif()
  target_include_directories(${target} PRIVATE ${support_tree})
  foreach(layer ${row_SEES})
    target_include_directories(${target} PRIVATE ${ORBIVEX_INCLUDE_TREES}/${layer})
  endforeach()
  orbivex_link_seen(${target} "${row_SEES}")
  orbivex_check_reads(${target} "${target} (tests/${suite})" "${row_SEES}" "${own};${CMAKE_SOURCE_DIR}/tests/support"
                      FALSE)
  set_property(GLOBAL APPEND PROPERTY ORBIVEX_TEST_PROGRAMS "${target}|${suite}")
  orbivex_check_symbols_before_link(${target} ${target})
endfunction()

# A program (the entry point, a test suite) links once the layers have
# passed the symbol check, and is checked itself before it links: it links
# more than its row, what the layers it sees link in turn.
function(orbivex_check_symbols_before_link target unit)
  add_dependencies(${target} orbivex_layer_symbols)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DCONFIG=${ORBIVEX_RULE_DIR}/symbols.cmake -DCHECK=${unit}
            -P ${ORBIVEX_RULE_SCRIPTS}/layer_symbols.cmake
    VERBATIM)
endfunction()

# The checks that need every target: no layer links a layer outside its row
# (at configure time), and the symbol check of every layer once the layers
# are built (target orbivex_layer_symbols, which the entry point and the
# test programs wait for before their own check and link).
function(orbivex_finish_layers)
  get_property(built GLOBAL PROPERTY ORBIVEX_BUILT_LAYERS)
  get_property(entry GLOBAL PROPERTY ORBIVEX_ENTRY_POINT)
  get_property(programs GLOBAL PROPERTY ORBIVEX_TEST_PROGRAMS)
  set(faults)
  set(units)
  set(text "")
  foreach(layer ${built} main)
    orbivex_layer_row(${layer} row)
    if(layer STREQUAL main)
      set(target ${entry})
    else()
      set(target orbivex_${layer})
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link ${links})
      if(link MATCHES "^orbivex_(.*)$" AND NOT CMAKE_MATCH_1 IN_LIST row_SEES AND NOT CMAKE_MATCH_1 STREQUAL version)
        list(APPEND faults "${target} links ${link}, a layer its row does not name")
      endif()
    endforeach()
    list(APPEND units ${layer})
    string(APPEND text "set(OBJECTS_${layer} \"$<TARGET_OBJECTS:${target}>\")\nset(SEES_${layer} \"${row_SEES}\")\n")
    string(APPEND text "set(NAME_${layer} \"layer ${layer}\")\n")
  endforeach()
  foreach(program ${programs})
    string(REPLACE "|" ";" parts "${program}")
    list(GET parts 0 target)
    list(GET parts 1 suite)
    orbivex_test_row(${suite} row)
    list(APPEND units ${target})
    string(APPEND text "set(OBJECTS_${target} \"$<TARGET_OBJECTS:${target}>\")\n")
    string(APPEND text "set(SEES_${target} \"${row_SEES}\")\nset(NAME_${target} \"${target} (tests/${suite})\")\n")
  endforeach()
  if(faults)
    list(JOIN faults "\n  " shown)
    message(FATAL_ERROR "The layer rule refuses the links:\n  ${shown}")
  endif()
  string(APPEND text "set(LAYERS \"${built};main\")\nset(UNITS \"${units}\")\nset(NM \"${CMAKE_NM}\")\n")
  set(config ${ORBIVEX_RULE_DIR}/symbols.cmake)
  file(GENERATE OUTPUT ${config} CONTENT "${text}")
  set(stamp ${ORBIVEX_RULE_DIR}/symbols.stamp)
  set(depends)
  foreach(layer ${built})
    list(APPEND depends orbivex_${layer})
  endforeach()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -DCHECK=layers -DSTAMP=${stamp}
            -P ${ORBIVEX_RULE_SCRIPTS}/layer_symbols.cmake
    DEPENDS ${depends} ${config} ${ORBIVEX_RULE_SCRIPTS}/layer_symbols.cmake
    COMMENT "Checking the symbols each layer takes from the others"
    VERBATIM)
  add_custom_target(orbivex_layer_symbols ALL DEPENDS ${stamp})
endfunction()
