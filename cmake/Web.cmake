# The browser build: Emscripten with the libraries scripts/web-libraries built
# from Debian's sources (their prefixes come in CMAKE_PREFIX_PATH). libcurl
# gives way to the browser's fetch, OpenSSL to Mbed TLS, and the parts that
# only make sense on a desktop are left out (see platform/web/README.md).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "LANELOOP_WEB needs the Emscripten toolchain: use scripts/web")
endif()
set(LANELOOP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LANELOOP_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LANELOOP_BUILD_TOOLS OFF CACHE BOOL "" FORCE)

# Every object shares one memory between the page and its workers.
add_compile_options(-pthread)
add_link_options(-pthread)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(Threads REQUIRED)

# SQLite and Mbed TLS come as plain archives and headers.
find_path(LANELOOP_SQLITE_INCLUDE sqlite3.h REQUIRED)
find_library(LANELOOP_SQLITE_LIB sqlite3 REQUIRED)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${LANELOOP_SQLITE_INCLUDE})
target_link_libraries(SQLite::SQLite3 INTERFACE ${LANELOOP_SQLITE_LIB})

find_path(LANELOOP_MBEDTLS_INCLUDE mbedtls/aes.h REQUIRED)
find_library(LANELOOP_MBEDCRYPTO_LIB mbedcrypto REQUIRED)
add_library(laneloop_mbedcrypto INTERFACE)
target_include_directories(laneloop_mbedcrypto SYSTEM INTERFACE ${LANELOOP_MBEDTLS_INCLUDE})
target_link_libraries(laneloop_mbedcrypto INTERFACE ${LANELOOP_MBEDCRYPTO_LIB})

set(LANELOOP_HTTP_LIBS "")
set(LANELOOP_CRYPTO_LIBS laneloop_mbedcrypto)
set(LANELOOP_PLATFORM_EXCLUDES "/CurlTransport\\.cpp$" "/CryptoOpenSsl\\.cpp$" "/app/DataFolderLock\\.cpp$")
add_compile_definitions(LANELOOP_WEB=1)
