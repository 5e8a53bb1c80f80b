if(LANELOOP_SANITIZE)
  string(REPLACE "," ";" _sanitizers "${LANELOOP_SANITIZE}")
  foreach(_s IN LISTS _sanitizers)
    add_compile_options(-fsanitize=${_s})
    add_link_options(-fsanitize=${_s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Line tables are all a sanitizer report needs; full debug info only makes
  # the objects larger and the links slower.
  add_compile_options(-g1)
endif()
# clang 14 cannot build coroutines with the function-type check and the
# fuzzer's coverage together ("Cannot represent a difference across sections").
if(LANELOOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND LANELOOP_SANITIZE MATCHES "undefined")
  add_compile_options(-fno-sanitize=function)
endif()
