# One warning set for every target of ours; third-party headers come in as SYSTEM.
add_library(laneloop_warnings INTERFACE)
target_compile_options(laneloop_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough -Wmisleading-indentation)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(laneloop_warnings INTERFACE -Wduplicated-cond -Wlogical-op)
endif()
option(LANELOOP_WERROR "Treat warnings as errors" OFF)
if(LANELOOP_WERROR)
  target_compile_options(laneloop_warnings INTERFACE -Werror)
endif()
