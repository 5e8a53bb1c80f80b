# The Debian package: `cpack -G DEB` in the build folder (scripts/package).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "laneloop")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Laneloop developers")
set(CPACK_PACKAGE_CONTACT "${LANELOOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade car game: keep the cars apart on looping tracks")
# The synopsis is the summary above; this is the extended text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Cars join the track one after another, speed up on their own and follow
lanes that branch, cross and loop back. Hold a car to slow it down, let go
to let it speed up again: every checkpoint scores a point and the first
crash ends the race. Points become coins that unlock tracks and cars.
.
The game is in English and German.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")  # laneloop_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LANELOOP_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANELOOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)       # dependencies from the linked libraries
# libcurl, SDL2_image and SDL2_mixer are opened on first use, so shlibdeps does
# not see them: named here, at the versions whose functions the game calls.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libcurl4 (>= 7.85.0), libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-mixer-2.0-0 (>= 2.6.0)")
# The time-zone database names the country of the system zone for the privacy rules.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tzdata")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
