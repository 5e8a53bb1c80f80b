# Link with lld when the toolchain can: the test executables each pull in the
# whole game, and lld links them in a fraction of the default linker's time.
# LANELOOP_LINKER=default keeps the toolchain's own.
set(LANELOOP_LINKER "lld" CACHE STRING "Linker to use: lld or default")
if(LANELOOP_LINKER STREQUAL "lld")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" LANELOOP_HAVE_LLD)
  if(LANELOOP_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found: linking with the default linker")
  endif()
endif()
