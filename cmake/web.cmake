# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build: the calculator compiled to WebAssembly by emscripten
# (configure with emcmake; scripts/build-web.sh does) and the page that runs
# it, in one folder that any static web server can serve. The layers are the
# native ones without what rests on native libraries (PNG pictures, JSON
# reports and station files, the lunar theory) and with the browser back end
# in place of the window and the headless one.

set(ORBIVEX_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder that receives the page, the .js and the .wasm")
if(NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL RelWithDebInfo)
  set(CMAKE_BUILD_TYPE Release)
endif()
# C++ exceptions as emscripten's JavaScript-based ones: asyncify cannot
# instrument WebAssembly exception handling.
add_compile_options(-fexceptions)

set(ORBIVEX_BUILD web)
# Every layer of the table the browser build takes. Of the ephemeris layer
# the page has the readers of places and times and the echo Doppler; the
# Moon itself comes from the page's own ephemeris, in JavaScript.
set(ORBIVEX_EXTRA_SOURCES_platform ${FONT_CPP})
orbivex_build_layers()
# The help's closing title shows the release day of the version.
target_link_libraries(orbivex_help PRIVATE orbivex_version)
# The station kept in the page is read with the JSON library of the native
# build, a header-only one: its own folder only, not the host's system
# headers beside it.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(JSON_TREE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${JSON_TREE})
if(NOT EXISTS ${JSON_TREE}/nlohmann)
  file(CREATE_LINK ${NLOHMANN_JSON_DIR}/nlohmann ${JSON_TREE}/nlohmann SYMBOLIC)
endif()
target_include_directories(orbivex_shell SYSTEM PRIVATE ${JSON_TREE})

# Only the entry point chooses a back end.
orbivex_entry_point(orbivex)
target_include_directories(orbivex PRIVATE ${JSON_TREE})
# The browser back end's JavaScript, one library file.
set(WEB_GLUE ${CMAKE_SOURCE_DIR}/src/web/library_orbivex.js)
set_property(TARGET orbivex APPEND PROPERTY LINK_DEPENDS ${WEB_GLUE})
target_link_options(orbivex PRIVATE
  -fexceptions
  "SHELL:--js-library ${WEB_GLUE}"
  # The program's waits block; asyncify lets them yield to the browser,
  # saving the call stack of each wait. The most one saves is 456 bytes (the
  # help viewer's waits, its export's tone included; a rejected entry's tone
  # 408), measured by tests/web/asyncify.test.js, which also asks for 4x
  # room: 4096 bytes leave 9x.
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=['jsSleep']
  -sASYNCIFY_STACK_SIZE=4096
  # The value texts print long doubles.
  -sPRINTF_LONG_DOUBLE=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  # No file system: the export is a download.
  -sFILESYSTEM=0
  -sSUPPORT_LONGJMP=0)
set_target_properties(orbivex PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ORBIVEX_SITE_DIR})

# The page and every file beside it in web/ (its scripts, style sheets and
# whatever else it loads), copied as they are.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The service worker is written from its template below, with the list of
# files it keeps.
list(FILTER PAGE_FILES EXCLUDE REGEX "/sw\\.js$")
list(APPEND PAGE_FILES ${CMAKE_SOURCE_DIR}/packaging/orbivex.svg)
set(PAGE_OUTPUTS)
foreach(page_path ${PAGE_FILES})
  get_filename_component(page_file ${page_path} NAME)
  add_custom_command(
    OUTPUT ${ORBIVEX_SITE_DIR}/${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_path} ${ORBIVEX_SITE_DIR}/${page_file}
    DEPENDS ${page_path})
  list(APPEND PAGE_OUTPUTS ${ORBIVEX_SITE_DIR}/${page_file})
endforeach()
# The page's storage keys, from the one place the program names them: a
# script that sets orbivexPage.storageKeys (web/page_object.js).
set(STORAGE_KEYS_HEADER ${CMAKE_SOURCE_DIR}/src/page/page_storage.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STORAGE_KEYS_HEADER})
file(STRINGS ${STORAGE_KEYS_HEADER} storage_key_lines
     REGEX "^inline constexpr const char\\* k[A-Za-z]+Key = \"[^\"]*\";$")
set(storage_keys)
foreach(line ${storage_key_lines})
  string(REGEX REPLACE "^inline constexpr const char\\* k([A-Za-z])([A-Za-z]*Key) = (\"[^\"]*\");$" "\\1;\\2;\\3"
         parts "${line}")
  list(GET parts 0 first)
  list(GET parts 1 rest)
  list(GET parts 2 text)
  string(TOLOWER ${first} first)
  list(APPEND storage_keys "${first}${rest}: ${text}")
endforeach()
if(NOT storage_keys MATCHES "stationKey: ")
  message(FATAL_ERROR "${STORAGE_KEYS_HEADER} names no kStationKey in the form the page's script is written from")
endif()
list(JOIN storage_keys ", " storage_keys)
set(STORAGE_KEYS_JS ${CMAKE_BINARY_DIR}/page/storage_keys.js)
file(CONFIGURE OUTPUT ${STORAGE_KEYS_JS} @ONLY CONTENT
"// SPDX-License-Identifier: GPL-2.0-or-later
// Written by the build from src/page/page_storage.h: the names under which
// the program keeps things in the browser's local storage.
'use strict';
(window.orbivexPage || (window.orbivexPage = {})).storageKeys = Object.freeze({@storage_keys@});
")
add_custom_command(
  OUTPUT ${ORBIVEX_SITE_DIR}/storage_keys.js
  COMMAND ${CMAKE_COMMAND} -E copy ${STORAGE_KEYS_JS} ${ORBIVEX_SITE_DIR}/storage_keys.js
  DEPENDS ${STORAGE_KEYS_JS})
list(APPEND PAGE_OUTPUTS ${ORBIVEX_SITE_DIR}/storage_keys.js)
# The program's facts the page needs before the program runs (the picture's
# size, the US key of each character the key pad sends): a small program of
# the program's own tables, built for node and run there, writes them.
find_program(NODE_PROGRAM NAMES node nodejs REQUIRED)
add_executable(page_tables ${CMAKE_SOURCE_DIR}/tools/page_tables.cpp ${CMAKE_SOURCE_DIR}/src/web/web_key_codes.cpp)
target_include_directories(page_tables PRIVATE ${ORBIVEX_INCLUDE_TREES}/web)
target_link_libraries(page_tables PRIVATE orbivex_platform)
orbivex_check_reads(page_tables "page_tables (tools)" "platform;web" "${CMAKE_SOURCE_DIR}/tools" FALSE)
# In one file: the node of the build fetches no .wasm beside it.
target_link_options(page_tables PRIVATE -fexceptions -sENVIRONMENT=node -sSINGLE_FILE=1)
set_target_properties(page_tables PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
add_custom_command(
  OUTPUT ${ORBIVEX_SITE_DIR}/page_tables.js
  COMMAND ${NODE_PROGRAM} $<TARGET_FILE:page_tables> > ${ORBIVEX_SITE_DIR}/page_tables.js.tmp
  COMMAND ${CMAKE_COMMAND} -E rename ${ORBIVEX_SITE_DIR}/page_tables.js.tmp ${ORBIVEX_SITE_DIR}/page_tables.js
  DEPENDS page_tables
  COMMENT "Writing the page's tables")
list(APPEND PAGE_OUTPUTS ${ORBIVEX_SITE_DIR}/page_tables.js)
# The page's Moon ephemeris: astronomy-engine for the Moon's direction, hour
# angle and apsides, astronomia's ELP/MPP02 for its distance (both MIT
# licence, kept at the head of each file), at the versions
# tools/page_ephemeris/package-lock.json pins. npm installs them into the build
# tree; the browser script of the one and a bundle of the other's lunar
# theory are written beside the page, which fetches nothing at run time.
find_program(NPM_PROGRAM npm REQUIRED)
set(EPHEMERIS_NODE_DIR ${CMAKE_BINARY_DIR}/ephemeris-node)
set(EPHEMERIS_LOCK ${CMAKE_SOURCE_DIR}/tools/page_ephemeris/package-lock.json)
add_custom_command(
  OUTPUT ${ORBIVEX_SITE_DIR}/astronomy.js ${ORBIVEX_SITE_DIR}/elp.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EPHEMERIS_NODE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/page_ephemeris/package.json ${EPHEMERIS_LOCK} ${EPHEMERIS_NODE_DIR}
  COMMAND ${NPM_PROGRAM} --prefix ${EPHEMERIS_NODE_DIR} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E copy ${EPHEMERIS_NODE_DIR}/node_modules/astronomy-engine/astronomy.browser.min.js
          ${ORBIVEX_SITE_DIR}/astronomy.js
  COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/page_ephemeris/bundle.js ${EPHEMERIS_NODE_DIR}/node_modules
          ${ORBIVEX_SITE_DIR}/elp.js
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/page_ephemeris/package.json ${EPHEMERIS_LOCK} ${CMAKE_SOURCE_DIR}/tools/page_ephemeris/bundle.js
  COMMENT "Installing the page's Moon ephemeris")
list(APPEND PAGE_OUTPUTS ${ORBIVEX_SITE_DIR}/astronomy.js ${ORBIVEX_SITE_DIR}/elp.js)
add_custom_target(page ALL DEPENDS ${PAGE_OUTPUTS})

# The same program with its WebAssembly inside the .js (SINGLE_FILE), for
# the page in one file: it takes every setting of the served program.
add_executable(orbivex_single)
foreach(property SOURCES LINK_LIBRARIES INCLUDE_DIRECTORIES LINK_OPTIONS LINK_DEPENDS COMPILE_OPTIONS COMPILE_DEFINITIONS)
  get_target_property(value orbivex ${property})
  if(value)
    set_property(TARGET orbivex_single PROPERTY ${property} ${value})
  endif()
endforeach()
target_link_options(orbivex_single PRIVATE -sSINGLE_FILE=1)
set_target_properties(orbivex_single PROPERTIES OUTPUT_NAME orbivex SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/single)

# The page as one file to open from disk: every style sheet and script it
# loads written into it, the program with its WebAssembly.
get_filename_component(site_parent ${ORBIVEX_SITE_DIR} DIRECTORY)
set(ORBIVEX_SINGLE_FILE ${site_parent}/orbivex.html CACHE FILEPATH "The page in one self-contained file")
set(bundler ${CMAKE_SOURCE_DIR}/tools/web_bundle.py)
add_custom_command(
  OUTPUT ${ORBIVEX_SINGLE_FILE}
  COMMAND python3 ${bundler} single --site ${ORBIVEX_SITE_DIR} --program $<TARGET_FILE:orbivex_single>
    --out ${ORBIVEX_SINGLE_FILE}
  DEPENDS ${bundler} ${PAGE_OUTPUTS} orbivex_single
  COMMENT "Writing the page in one file")
# The service worker, with the site's files and a version that changes with
# any of them, so a new build replaces what browsers keep.
add_custom_command(
  OUTPUT ${ORBIVEX_SITE_DIR}/sw.js
  COMMAND python3 ${bundler} worker --site ${ORBIVEX_SITE_DIR} --template ${CMAKE_SOURCE_DIR}/web/sw.js
    --out ${ORBIVEX_SITE_DIR}/sw.js
  DEPENDS ${bundler} ${CMAKE_SOURCE_DIR}/web/sw.js ${PAGE_OUTPUTS} orbivex
  COMMENT "Writing the service worker")
add_custom_target(offline_page ALL DEPENDS ${ORBIVEX_SINGLE_FILE} ${ORBIVEX_SITE_DIR}/sw.js)
orbivex_finish_layers()
