# cpack.cmake: the Debian package, planscan_<version>_<arch>.deb, made by
# CPack from the install rules (packaging/install.cmake). Configure with the
# prefix /usr (the package preset does): the programs look for their
# configuration under the prefix they were configured with.
#
#   cmake --workflow --preset package   # build/package/planscan_*.deb

# The package installs under the prefix the programs were built for, so that
# the configuration is always where they look; Debian's place is /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "A Debian package of this build would install under ${CMAKE_INSTALL_PREFIX}; "
    "the package preset builds for /usr")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME planscan)
# The version is project()'s, which CPack takes by default.
set(CPACK_PACKAGE_VENDOR "the PLANSCAN developers")
set(CPACK_PACKAGE_CONTACT "${PLANSCAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level maps of Blake Stone: Aliens of Gold as text and pictures")
# The long description, after the summary, as lines of the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
PLANSCAN reads the map files of Blake Stone: Aliens of Gold and writes
plain-text listings of its levels: symbolic maps with one or two
characters a cell, full and partial hex dumps of the map and object
planes, a count table of every value and a legend of the symbols.

planscan-view draws the same levels, and those of Blake Stone: Planet
Strike, Wolfenstein 3-D and Spear of Destiny: one HTML page of the whole
game that opens in a browser with no server, PNG images, a list or JSON.
The game's files are only read, never changed.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "games" is for the games themselves, in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the dependencies from the programs: planscan is
# linked statically and needs none, planscan-view the C library and zlib.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PLANSCAN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-comment.cmake)
# Folders the install makes are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
