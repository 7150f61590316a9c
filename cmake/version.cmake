# SPDX-License-Identifier: GPL-2.0-or-later
# The version is written once, in project() of the top-level CMakeLists.txt.
# The program reads it from a generated header; the manual page, the desktop
# entry, the AppStream metainfo and the package take it from PROJECT_VERSION.
#
# ORBIVEX_RELEASE_DATE is the day that version was released (YYYY-MM-DD); the
# manual page, the metainfo and the package changelog show it. Change it
# together with the version.
set(ORBIVEX_RELEASE_DATE 2026-12-22)

# The same day as the help's closing title shows it: "22 Dec 2026".
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${ORBIVEX_RELEASE_DATE}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR _month "${CMAKE_MATCH_2} - 1")
math(EXPR _day "${CMAKE_MATCH_3}")
list(GET _months ${_month} _month_name)
set(ORBIVEX_RELEASE_DAY "${_day} ${_month_name} ${CMAKE_MATCH_1}")

# The entry point includes it as "generated/orbivex_version.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbivex_version.h.in
  ${PROJECT_BINARY_DIR}/version-include/generated/orbivex_version.h @ONLY)
add_library(orbivex_version INTERFACE)
target_include_directories(orbivex_version INTERFACE ${PROJECT_BINARY_DIR}/version-include)
