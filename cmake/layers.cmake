# SPDX-License-Identifier: GPL-2.0-or-later
# A folder under src/ is a layer, and a layer is one static library. The table
# below is the one place the layer graph is written; the native and the
# browser build both read it.
#
# Each layer sees only its own headers and those of the layers it names:
# every layer's folder is reachable through an include tree of its own in the
# build folder, and dependencies are PRIVATE, so an include that points upward
# does not find its file. Beyond that every layer's files are read before it
# is built (cmake/check_includes.cmake): a quoted include must name a layer
# the table lets it see, never `..` nor a file beside it, and the headers of
# a platform (SDL, emscripten, libnova, libpng, JSON, POSIX) belong to the one
# layer that wraps it.

#   layer        builds          sees (lowest first)
set(ORBIVEX_LAYER_TABLE
  "calc        | native web    |"
  "fields      | native web    | calc"
  "platform    | native web    |"
  "posix       | native        |"
  "display     | native web    | platform"
  "pictures    | native        | platform"
  "headless    | native        | platform posix"
  "sdl         | native        | platform posix"
  "web         | web           | platform"
  "ephemeris   | native web    |"
  "schedule    | native web    | calc ephemeris"
  "help        | native web    | platform display generated"
  "doppler     | native web    | calc fields platform display"
  "mainscreen  | native web    | calc fields platform display"
  "emeschedule | native web    | calc platform display ephemeris schedule"
  "announce    | native web    | calc fields platform"
  "shell       | native web    | calc fields platform posix display help doppler mainscreen announce ephemeris schedule"
  "main        | native web    | calc fields platform posix display pictures headless sdl web ephemeris schedule help doppler mainscreen emeschedule announce shell generated"
)

# Files that only one build takes; every other .cpp of a layer's folder is in
# both. A file of a layer that a build leaves out is not compiled there.
set(ORBIVEX_NATIVE_ONLY_FILES
  main/main.cpp
  # The lunar theory rests on libnova; the page has an ephemeris of its own.
  ephemeris/moon.cpp
  shell/run_report.cpp shell/station_io.cpp shell/csv_trace.cpp
  # The schedule's CSV file; the schedule of the native Moon.
  shell/schedule_csv.cpp schedule/schedule_native.cpp)
set(ORBIVEX_WEB_ONLY_FILES
  main/web_main.cpp
  # Quad-precise expl and logl: native long double has them from the C library.
  calc/long_double_math.cpp)

# The headers of an outside library or platform, each with the one layer
# that may include them (a regular expression on the text in <>).
set(ORBIVEX_OWNED_HEADERS
  "^SDL[^/]*\\.h$|^SDL2/=sdl"
  "^X11/=sdl"
  "^emscripten=web"
  "^libnova/=ephemeris"
  "^png\\.h$=pictures"
  "^(unistd|fcntl|dlfcn)\\.h$|^sys/=posix sdl headless shell main"
  "^nlohmann/=shell main")

set(ORBIVEX_INCLUDE_TREES ${CMAKE_BINARY_DIR}/layer-include)

# The fields of the table's row for `layer`: <prefix>_BUILDS, <prefix>_SEES.
function(orbivex_layer_row layer prefix)
  foreach(row ${ORBIVEX_LAYER_TABLE})
    string(REGEX MATCH "^ *([a-z]+) *\\| *([a-z ]*)\\|(.*)$" matched "${row}")
    if(NOT matched)
      message(FATAL_ERROR "cmake/layers.cmake: cannot read the row \"${row}\"")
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

# The .cpp files of layer `layer` that build `build` compiles.
function(orbivex_layer_sources var layer build)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  if(build STREQUAL native)
    set(left_out ${ORBIVEX_WEB_ONLY_FILES})
  else()
    set(left_out ${ORBIVEX_NATIVE_ONLY_FILES})
  endif()
  foreach(file ${left_out})
    list(REMOVE_ITEM found ${CMAKE_SOURCE_DIR}/src/${file})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# Reads every source and header of `layer`'s folder at build time; a stamp
# among `target`'s sources makes a refused include fail the target's build.
function(orbivex_check_includes target layer)
  orbivex_layer_row(${layer} row)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/src/${layer}/*.h)
  set(stamp ${CMAKE_BINARY_DIR}/include-check/${layer}.stamp)
  string(REPLACE ";" " " sees "${row_SEES}")
  string(REPLACE ";" "," owned "${ORBIVEX_OWNED_HEADERS}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DSEES=${sees}" "-DOWNED=${owned}"
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
    COMMENT "Checking the includes of layer ${layer}"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# The include tree of `layer`: <build>/layer-include/<layer>/<layer> -> src/<layer>.
function(orbivex_include_tree layer)
  file(MAKE_DIRECTORY ${ORBIVEX_INCLUDE_TREES}/${layer})
  if(NOT EXISTS ${ORBIVEX_INCLUDE_TREES}/${layer}/${layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${ORBIVEX_INCLUDE_TREES}/${layer}/${layer} SYMBOLIC)
  endif()
endfunction()

# orbivex_layer(NAME <layer> [MODULE] [SOURCES ...] [LIBS ...]): the library
# orbivex_<layer> of the sources given (default: those of its folder that this
# build takes), static, or with MODULE one the entry point loads at run time
# (it carries its own copy of the static layers it sees). The layers it sees
# are linked by orbivex_link_layers, once every layer of the build exists.
function(orbivex_layer)
  cmake_parse_arguments(L "MODULE" "NAME" "SOURCES;LIBS" ${ARGN})
  orbivex_layer_row(${L_NAME} row)
  if(NOT row_FOUND)
    message(FATAL_ERROR "The layer ${L_NAME} is not in the table of cmake/layers.cmake")
  endif()
  if(NOT ORBIVEX_BUILD IN_LIST row_BUILDS)
    message(FATAL_ERROR "The layer ${L_NAME} is not one of the ${ORBIVEX_BUILD} build (cmake/layers.cmake)")
  endif()
  if(NOT L_SOURCES)
    orbivex_layer_sources(L_SOURCES ${L_NAME} ${ORBIVEX_BUILD})
  endif()
  orbivex_include_tree(${L_NAME})
  if(L_MODULE)
    add_library(orbivex_${L_NAME} MODULE ${L_SOURCES})
    # Only its entry function is seen from outside.
    set_target_properties(orbivex_${L_NAME} PROPERTIES PREFIX "" OUTPUT_NAME orbivex-${L_NAME}
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  else()
    add_library(orbivex_${L_NAME} STATIC ${L_SOURCES})
  endif()
  target_include_directories(orbivex_${L_NAME} PUBLIC ${ORBIVEX_INCLUDE_TREES}/${L_NAME})
  orbivex_check_includes(orbivex_${L_NAME} ${L_NAME})
  if(L_LIBS)
    target_link_libraries(orbivex_${L_NAME} PRIVATE ${L_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ORBIVEX_BUILT_LAYERS ${L_NAME})
endfunction()

# Links every built layer (and the entry point `target`, the `main` layer)
# with the built layers its row names.
function(orbivex_link_layers target)
  get_property(built GLOBAL PROPERTY ORBIVEX_BUILT_LAYERS)
  foreach(layer ${built} main)
    orbivex_layer_row(${layer} row)
    if(layer STREQUAL main)
      set(linked ${target})
    else()
      set(linked orbivex_${layer})
    endif()
    foreach(dep ${row_SEES})
      if(NOT TARGET orbivex_${dep})
        continue()
      endif()
      get_target_property(kind orbivex_${dep} TYPE)
      if(kind STREQUAL MODULE_LIBRARY)
        # Loaded at run time: its headers, never its code.
        target_include_directories(${linked} PRIVATE ${ORBIVEX_INCLUDE_TREES}/${dep})
      else()
        target_link_libraries(${linked} PRIVATE orbivex_${dep})
      endif()
    endforeach()
  endforeach()
  orbivex_include_tree(main)
  target_include_directories(${target} PRIVATE ${ORBIVEX_INCLUDE_TREES}/main)
  orbivex_check_includes(${target} main)
endfunction()

# The layers the build has, lowest first, and that both builds share.
macro(orbivex_common_layers)
  foreach(layer calc fields platform display)
    orbivex_layer(NAME ${layer})
  endforeach()
    target_sources(orbivex_platform PRIVATE ${FONT_CPP})
  # The calculator in words sits beside the screens: it reads the fields'
  # values and texts, not the picture.
  foreach(layer help doppler mainscreen announce)
    orbivex_layer(NAME ${layer})
  endforeach()
  # The help's closing title shows the release day of the version.
  target_link_libraries(orbivex_help PRIVATE orbivex_version)
endmacro()
