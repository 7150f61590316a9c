# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package, built by `cpack -G DEB` in a configured build folder
# (scripts/build-deb.sh does the whole run). Included from
# packaging/CMakeLists.txt, which sets the summary and the maintainer.

set(CPACK_PACKAGE_NAME orbivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "orbivex developers")
set(CPACK_PACKAGE_CONTACT "${ORBIVEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ORBIVEX_SUMMARY}")
# Debian's extended description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
orbivex is a keyboard-only calculator for planning terrestrial and
Earth-Moon-Earth (moon bounce) radio links. After every entry it recomputes
the cascade noise figure, noise temperature and gain of a receiving chain of
up to three stages, the system noise temperature, the minimum discernible
signal, the line-of-sight range, the EME path loss, Moon noise and
signal-to-noise ratio, and the gain, size and beamwidth of a dish or Yagi
antenna. A second screen computes the Doppler shift of an EME path.
]])
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries are read from the binary by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
