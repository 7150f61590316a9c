# SPDX-License-Identifier: GPL-2.0-or-later
# A folder under src/ is a layer, and a layer is one static library. The table
# below is the one place the layer graph is written; the native and the
# browser build both read it, and build every layer from its row alone: its
# sources are the .cpp files of its folder, what it links and which headers
# it finds are the layers the row names. Adding a layer is adding its row.
#
# What each layer really uses is checked (cmake/layer_rule.cmake): every
# header each object's compile read, as the compiler lists them, must be a
# file of a layer its row names (or a system header of no library another
# layer wraps), and every symbol its library leaves undefined must come from
# such a layer or from outside the program. A file or folder under src/
# outside the table, and any symbolic link there, stop the configuration.
# "generated" stands for the headers the build writes (the version).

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
  "shell       | native web    | calc fields platform posix display pictures help doppler mainscreen announce ephemeris schedule emeschedule"
  "page        | web           | calc fields platform display help doppler mainscreen ephemeris schedule emeschedule announce shell web"
  "main        | native web    | platform headless sdl web shell page generated"
)

# Files that only one build takes; every other .cpp of a layer's folder is in
# both. A file of a layer that a build leaves out is not compiled there.
set(ORBIVEX_NATIVE_ONLY_FILES
  main/main.cpp
  # The lunar theory rests on libnova; the page has an ephemeris of its own.
  ephemeris/moon.cpp
  shell/run_report.cpp shell/station_io.cpp shell/csv_trace.cpp
  # The schedule's CSV file; the schedule of the native Moon.
  shell/schedule_csv.cpp schedule/schedule_native.cpp
  # The command line's run: the browser's is the page's.
  shell/program_run.cpp)
# Files of other layers that rest on the Moon's ephemeris: a build that
# leaves the ephemeris out (no libnova) leaves them out with it.
set(ORBIVEX_EPHEMERIS_FILES shell/moon_inputs.cpp shell/schedule_csv.cpp shell/schedule_speech.cpp)
set(ORBIVEX_WEB_ONLY_FILES
  main/web_main.cpp
  # Quad-precise expl and logl: native long double has them from the C library.
  calc/long_double_math.cpp)

# Every test suite (tests/<layer>/) sees its layer and what that layer's row
# names, tests/support, and the layers its row here adds, with what those
# see: the back end a screen's tests draw through, the layers their expected
# figures are named from.
#   suite        sees beyond its layer's row
set(ORBIVEX_TEST_TABLE
  "calc        | fields"
  "fields      |"
  "platform    |"
  "posix       |"
  "display     | headless"
  "pictures    | display headless"
  "headless    | display"
  "sdl         |"
  "ephemeris   | shell"
  "help        | headless"
  "doppler     | headless shell"
  "mainscreen  | headless pictures shell"
  "schedule    |"
  "emeschedule | headless pictures"
  "announce    |"
  "shell       | headless pictures"
)

# The files a layer's folder holds: sources, headers and the browser back
# end's JavaScript.
set(ORBIVEX_LAYER_FILE_KINDS "\\.cpp$" "\\.h$" "^library_[a-z_]+\\.js$")

# The headers of an outside library or platform, each with the layers that
# may read them: a regular expression on the path the compiler opened. Of
# the system calls' headers only those no standard header reads itself are
# named (libstdc++ reads unistd.h, emscripten's libc++ fcntl.h).
set(ORBIVEX_OWNED_HEADERS
  "/SDL2/=sdl"
  "/X11/=sdl"
  "/include/emscripten(/|\\.h$)=web"
  "/libnova/=ephemeris"
  "/png(conf|libconf)?\\.h$=pictures"
  "/include/dlfcn\\.h$|/sys/(stat|statvfs|wait|resource|mman)\\.h$=posix sdl headless shell main"
  "/nlohmann/=shell main")

set(ORBIVEX_GENERATED_HEADERS ${CMAKE_BINARY_DIR}/version-include/generated)

include(${CMAKE_CURRENT_LIST_DIR}/layer_rule.cmake)
