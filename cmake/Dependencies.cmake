# Every library comes from Debian packages (scripts/deps.txt lists them).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
if(LANELOOP_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
  # Local HTTP servers in tests.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(LANELOOP_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()

# libcurl, SDL2_image and SDL2_mixer are opened on first use (engine/core/SharedLibrary.h),
# so a start does not load them: the engine takes their headers, not their
# libraries. The package names them as dependencies itself (dist/Package.cmake).
add_library(laneloop_opened_libs INTERFACE)
foreach(_lib CURL::libcurl SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
  target_include_directories(laneloop_opened_libs SYSTEM INTERFACE
    $<TARGET_PROPERTY:${_lib},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
target_link_libraries(laneloop_opened_libs INTERFACE ${CMAKE_DL_LIBS})
set(LANELOOP_OPENED_LIBS laneloop_opened_libs)
# The cipher library: the browser build has its own.
set(LANELOOP_CRYPTO_LIBS OpenSSL::Crypto)
set(LANELOOP_PLATFORM_EXCLUDES "/platform/web/" "/CryptoMbedTls\\.cpp$")
