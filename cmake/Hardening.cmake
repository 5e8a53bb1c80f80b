# The distribution's hardening for the programs we ship: what
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` asks of a package
# (fortified libc calls, stack protection, read-only relocations bound at
# load). Only those flags are taken, not its -O2 -g: the build type keeps
# its own optimisation. Fortify needs optimisation, so it is left out of
# unoptimised and sanitizer builds.
set(_hardening_compile -fstack-protector-strong -Wformat -Werror=format-security)
set(_hardening_fortify -D_FORTIFY_SOURCE=2)
find_program(LANELOOP_DPKG_BUILDFLAGS dpkg-buildflags)
if(LANELOOP_DPKG_BUILDFLAGS)
  set(_wanted "")
  foreach(_kind CPPFLAGS CXXFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${LANELOOP_DPKG_BUILDFLAGS} --get ${_kind}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
    if(_rc EQUAL 0)
      separate_arguments(_flags UNIX_COMMAND "${_flags}")
      list(APPEND _wanted ${_flags})
    endif()
  endforeach()
  set(_from_dpkg_compile "")
  set(_from_dpkg_fortify "")
  foreach(_flag IN LISTS _wanted)
    if(_flag MATCHES "^-D_FORTIFY_SOURCE=")
      list(APPEND _from_dpkg_fortify ${_flag})
    elseif(_flag MATCHES "^-fstack-protector|^-fstack-clash-protection$|^-fcf-protection|^-Wformat$|^-Werror=format-security$")
      list(APPEND _from_dpkg_compile ${_flag})
    endif()
  endforeach()
  if(_from_dpkg_fortify AND _from_dpkg_compile)
    set(_hardening_compile ${_from_dpkg_compile})
    set(_hardening_fortify ${_from_dpkg_fortify})
  endif()
endif()
add_compile_options(${_hardening_compile})
if(NOT LANELOOP_SANITIZE)
  # Fortify replaces _FORTIFY_SOURCE a toolchain may define already.
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;${_hardening_fortify}>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
