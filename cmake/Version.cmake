# The build's identity for `laneloop --version`: the project version, the
# build type and the commit (when the source is a git checkout). Rewritten on
# every configure, but only touched when something changed.
set(LANELOOP_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE LANELOOP_COMMIT
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _git_rc)
  if(NOT _git_rc EQUAL 0)
    set(LANELOOP_COMMIT "")
  endif()
endif()
set(LANELOOP_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
if(NOT LANELOOP_BUILD_TYPE)
  set(LANELOOP_BUILD_TYPE "unspecified")
endif()
configure_file("${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in" "${CMAKE_BINARY_DIR}/generated/app/BuildInfo.h" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/cmake/BuildCommit.h.in" "${CMAKE_BINARY_DIR}/generated/app/BuildCommit.h" @ONLY)

# The release this version is: stated once, so every build of it says the same.
set(LANELOOP_RELEASE_DATE "2026-12-23")
set(LANELOOP_RELEASE_DATE_RFC2822 "Wed, 23 Dec 2026 12:00:00 +0000")
