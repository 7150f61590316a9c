# SPDX-License-Identifier: GPL-2.0-or-later
# One static library per layer. Each layer sees only its own headers and
# those of the layers it names: every layer's folder is reachable through an
# include tree of its own in the build folder, and dependencies are PRIVATE,
# so an include that points upward (fields including display, display
# including a screen) fails to compile instead of creeping in.

set(ORBIVEX_INCLUDE_TREES ${CMAKE_BINARY_DIR}/layer-include)

# orbivex_layer(NAME <layer> [DIR <folder under src>] SOURCES ... [LAYERS ...] [LIBS ...])
function(orbivex_layer)
  cmake_parse_arguments(L "" "NAME;DIR" "SOURCES;LAYERS;LIBS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${L_NAME})
  endif()
  # <build>/layer-include/<layer>/<folder> -> src/<folder>
  get_filename_component(parent ${ORBIVEX_INCLUDE_TREES}/${L_NAME}/${L_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${ORBIVEX_INCLUDE_TREES}/${L_NAME}/${L_DIR})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${L_DIR} ${ORBIVEX_INCLUDE_TREES}/${L_NAME}/${L_DIR} SYMBOLIC)
  endif()
  add_library(orbivex_${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(orbivex_${L_NAME} PUBLIC ${ORBIVEX_INCLUDE_TREES}/${L_NAME})
  foreach(dep ${L_LAYERS})
    target_link_libraries(orbivex_${L_NAME} PRIVATE orbivex_${dep})
  endforeach()
  if(L_LIBS)
    target_link_libraries(orbivex_${L_NAME} PRIVATE ${L_LIBS})
  endif()
endfunction()

# All the .cpp files of the given folders under src/ (not their subfolders).
macro(layer_sources var)
  set(${var})
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND ${var} ${found})
  endforeach()
endmacro()

# The layers every build has, lowest first: the arithmetic, the fields, the
# display core (without the picture files), the help and the two screens.
# The back ends and the shell come on top, per build.
macro(orbivex_screen_layers)
  layer_sources(CALC_SOURCES calc)
  orbivex_layer(NAME calc SOURCES ${CALC_SOURCES})

  layer_sources(FIELDS_SOURCES fields)
  orbivex_layer(NAME fields SOURCES ${FIELDS_SOURCES} LAYERS calc)

  layer_sources(DISPLAY_SOURCES display display/platform)
  list(FILTER DISPLAY_SOURCES EXCLUDE REGEX "/picture_files\\.cpp$")
  orbivex_layer(NAME display SOURCES ${DISPLAY_SOURCES} ${FONT_CPP} LIBS ${CMAKE_DL_LIBS})

  layer_sources(HELP_SOURCES help)
  orbivex_layer(NAME help SOURCES ${HELP_SOURCES} LAYERS display)

  layer_sources(DOPPLER_SOURCES doppler)
  orbivex_layer(NAME doppler SOURCES ${DOPPLER_SOURCES} LAYERS calc fields display help)

  layer_sources(MAINSCREEN_SOURCES mainscreen)
  orbivex_layer(NAME mainscreen SOURCES ${MAINSCREEN_SOURCES} LAYERS calc fields display)
endmacro()
