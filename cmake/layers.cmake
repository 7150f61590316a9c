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
