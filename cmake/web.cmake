# The browser build (emcmake cmake -DTN_WEB_DEPS=DIR): the same libraries as
# the desktop, with the system packages replaced by what the browser and
# Emscripten provide. scripts/web.sh drives it and fetches the C sources that
# Emscripten cannot download for itself into TN_WEB_DEPS.
set(TN_WEB_DEPS "" CACHE PATH "Folder with the C sources fetched by scripts/web.sh (zlib/, sqlite3/)")
set(TN_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page and its files are put together")
if(NOT EXISTS "${TN_WEB_DEPS}/zlib/zlib.h")
  message(FATAL_ERROR "TN_WEB_DEPS must hold zlib/ (run scripts/web.sh)")
endif()

# Header-only libraries straight from the Debian packages, through folders
# that hold nothing else (the system include folder must stay out of sight).
set(TN_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TN_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${TN_WEB_INCLUDE}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${TN_WEB_INCLUDE}/stb SYMBOLIC)
file(CREATE_LINK /usr/include/CLI ${TN_WEB_INCLUDE}/CLI SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TN_WEB_INCLUDE})
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${TN_WEB_INCLUDE})
# What this compiler's library and the browser's OpenAL lack: <coroutine>
# over the experimental coroutines, the OpenAL extension names.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/include)
# Coroutines hand over to each other by tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The stb implementations the desktop takes from libstb.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/engine/platform/web/stb_impl.c)
target_compile_options(stb PRIVATE -w)

# zlib, compiled from its sources.
file(GLOB zlib_sources ${TN_WEB_DEPS}/zlib/*.c)
add_library(tn_zlib STATIC ${zlib_sources})
target_include_directories(tn_zlib SYSTEM PUBLIC ${TN_WEB_DEPS}/zlib)
target_compile_options(tn_zlib PRIVATE -w -DHAVE_UNISTD_H)
add_library(ZLIB::ZLIB ALIAS tn_zlib)

# Threads: none (the page is single-threaded; transfers are callbacks of the
# browser's fetch on the main thread).
add_library(Threads::Threads INTERFACE IMPORTED)
# WebGL 2 is OpenGL ES 3; OpenAL is Emscripten's own.
add_library(PkgConfig::TN_GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::TN_GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3)
add_library(PkgConfig::TN_OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::TN_OPENAL INTERFACE -lopenal)

# Desktop-only sources, left out of the browser build (see engine/platform/web
# for what replaces them).
set(TN_WEB_EXCLUDE
    engine/web_request_curl.cpp
    engine/data_folder_lock.cpp
    engine/render/headless_context.cpp
    engine/platform/window.cpp
    engine/platform/sdl_input.cpp)

# SQLite from its amalgamation: the settings store keeps its table and rules,
# with the database mirrored into the page's storage after every commit.
if(NOT EXISTS "${TN_WEB_DEPS}/sqlite3/sqlite3.c")
  message(FATAL_ERROR "TN_WEB_DEPS must hold sqlite3/ (run scripts/web.sh)")
endif()
add_library(tn_sqlite STATIC ${TN_WEB_DEPS}/sqlite3/sqlite3.c)
target_include_directories(tn_sqlite SYSTEM PUBLIC ${TN_WEB_DEPS}/sqlite3)
target_compile_definitions(tn_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                                             SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(tn_sqlite PRIVATE -w -O2)
add_library(SQLite::SQLite3 ALIAS tn_sqlite)
# No libcurl: requests go through the browser's fetch.
add_library(CURL::libcurl INTERFACE IMPORTED)
