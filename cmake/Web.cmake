# The browser build: Emscripten with the libraries scripts/web-libraries built
# from Debian's sources (their prefixes come in CMAKE_PREFIX_PATH). libcurl
# gives way to the browser's fetch, OpenSSL to Mbed TLS, and the parts that
# only make sense on a desktop are left out (README: Play in a browser).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "LANELOOP_WEB needs the Emscripten toolchain: use scripts/web")
endif()
set(LANELOOP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LANELOOP_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LANELOOP_BUILD_TOOLS OFF CACHE BOOL "" FORCE)

# Every object shares one memory between the page and its workers; the save
# and the services catch their errors as exceptions.
add_compile_options(-pthread -fexceptions)
# The standard headers this Emscripten lacks (platform/web/include).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/include")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-pthread -fexceptions)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image writes PNG through its bundled miniz, yet its package file still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(Threads REQUIRED)
# Static-only builds name their targets *-static: the names the desktop uses point at them.
foreach(_lib SDL2_ttf SDL2_image SDL2_mixer)
  if(TARGET ${_lib}::${_lib}-static AND NOT TARGET ${_lib}::${_lib})
    add_library(${_lib}::${_lib} INTERFACE IMPORTED)
    set_target_properties(${_lib}::${_lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${_lib}::${_lib}-static)
  endif()
endforeach()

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

# No dlopen in the page: the libraries the desktop opens on first use are linked.
set(LANELOOP_OPENED_LIBS SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
set(LANELOOP_CRYPTO_LIBS laneloop_mbedcrypto)
set(LANELOOP_PLATFORM_EXCLUDES "/CurlTransport\\.cpp$" "/CryptoOpenSsl\\.cpp$" "/app/DataFolderLock\\.cpp$"
  "/appservices/FatalSignalHandler\\.cpp$")
add_compile_definitions(LANELOOP_WEB=1)

# The page: the game's .js/.wasm, its workers and the packed content, written
# beside an index page made from platform/web/shell.html.
function(laneloop_web_page target)
  set(_web "${CMAKE_SOURCE_DIR}/platform/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    --shell-file "${_web}/shell.html" --pre-js "${_web}/page.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    # The country of a time zone (privacy rules) comes from Debian's tzdata table.
    "--preload-file=/usr/share/zoneinfo/zone.tab@/usr/share/zoneinfo/zone.tab"
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sFETCH=1
    # Workers made up front: a thread started while the page waits for it would never start.
    -sPTHREAD_POOL_SIZE=16
    -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0  # its minifier is not a Debian package
    # What SDL's browser code calls in the runtime (the first touch resumes the sound).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/sdl-runtime.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_web}/shell.html" "${_web}/page.js")
endfunction()
