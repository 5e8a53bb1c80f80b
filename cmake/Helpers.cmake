# laneloop_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
# Folders own their files; adding a file needs no edit here. Files of the other
# platform (LANELOOP_PLATFORM_EXCLUDES, regular expressions) are left out.
function(laneloop_platform_sources out)
  foreach(_pattern IN LISTS LANELOOP_PLATFORM_EXCLUDES)
    list(FILTER ${out} EXCLUDE REGEX "${_pattern}")
  endforeach()
  set(${out} ${${out}} PARENT_SCOPE)
endfunction()

function(laneloop_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  laneloop_platform_sources(_src)
  if(NOT _src)
    # A layer with no code yet still links.
    set(_src "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    # Written once: rewriting it on every configure would relink everything.
    if(NOT EXISTS "${_src}")
      file(WRITE "${_src}" "")
    endif()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE laneloop_warnings)
endfunction()

# laneloop_test(NAME DIR [COST N] [DEPS ...]): one gtest executable of every .cpp below DIR.
# COST: CTest starts costlier tests first (until it has measured them itself).
function(laneloop_test name dir)
  cmake_parse_arguments(ARG "" "COST" "DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} laneloop_testsupport GTest::gtest GTest::gmock laneloop_warnings)
  if(TARGET laneloop_test_pch AND NOT ARG_DEPS)
    target_precompile_headers(${name} REUSE_FROM laneloop_test_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LANELOOP_CONTENT_DIR=${LANELOOP_CONTENT_DIR};LANELOOP_CLOUD_SERVICE=folder:/nonexistent/laneloop-tests-no-cloud;LANELOOP_CACHE_DIR=${CMAKE_BINARY_DIR}/test-cache"
               COST ${ARG_COST})
endfunction()
