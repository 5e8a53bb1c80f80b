# Run by CPack on the staged files before the Debian package is made.
# Debian keeps a game's programs in /usr/games (the content stays
# ../share/laneloop from there), and the DejaVu fonts come from the system's
# font package instead of a second copy.
file(GLOB _staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/usr" "${CPACK_TEMPORARY_DIRECTORY}/usr")
foreach(_usr IN LISTS _staged)
  file(GLOB _programs "${_usr}/bin/laneloop*")
  foreach(_program IN LISTS _programs)
    file(MAKE_DIRECTORY "${_usr}/games")
    get_filename_component(_name "${_program}" NAME)
    file(RENAME "${_program}" "${_usr}/games/${_name}")
  endforeach()
  file(GLOB _left "${_usr}/bin/*")
  if(NOT _left)
    file(REMOVE_RECURSE "${_usr}/bin")
  endif()
  foreach(_font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(_copy "${_usr}/share/laneloop/fonts/${_font}")
    if(EXISTS "${_copy}")
      file(REMOVE "${_copy}")
      file(CREATE_LINK "../../fonts/truetype/dejavu/${_font}" "${_copy}" SYMBOLIC)
    endif()
  endforeach()
endforeach()
