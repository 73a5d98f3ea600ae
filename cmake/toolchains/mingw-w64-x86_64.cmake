# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix-threads flavour
# (std::thread, std::mutex and std::condition_variable need it), and runs what it
# builds through Wine.
#
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#     -DKV_WINDOWS_PREFIX="$(scripts/windows/build-deps.sh --print-prefix)"
#
# KV_WINDOWS_PREFIX (or the environment variable of that name) is where
# scripts/windows/build-deps.sh installed the static SFML and its dependencies; it is
# searched like a system root, so find_package(SFML) needs no SFML_DIR. Given only
# SFML_DIR=<prefix>/lib/cmake/SFML, the prefix is taken from it. The SFML there is
# static only: set SFML_STATIC_LIBRARIES to TRUE before find_package(SFML).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_MINGW_TRIPLE}-windres)
# The gcc- wrappers of ar and ranlib read the LTO plugin, so that an archive of LTO
# objects still has a symbol index.
find_program(CMAKE_AR ${KV_MINGW_TRIPLE}-gcc-ar-posix REQUIRED)
find_program(CMAKE_RANLIB ${KV_MINGW_TRIPLE}-gcc-ranlib-posix REQUIRED)

# One .exe that needs no DLL next to it: libgcc, libstdc++ and winpthread are linked
# in, so a program runs on a bare Windows as it does under Wine.
set(kv_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${kv_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kv_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kv_static_runtime}")

# try_compile() projects read this file again without the cache, so the prefix is
# also taken from the environment and handed to them explicitly.
if(NOT KV_WINDOWS_PREFIX AND DEFINED ENV{KV_WINDOWS_PREFIX})
  set(KV_WINDOWS_PREFIX "$ENV{KV_WINDOWS_PREFIX}")
endif()
# SFML's package finds its codecs, FreeType and OpenAL with find_library(), which only
# looks under the roots below: without the prefix among them, SFML is found but
# "some of its dependencies are missing".
if(NOT KV_WINDOWS_PREFIX AND SFML_DIR MATCHES "^(.+)/lib/cmake/SFML/?$")
  set(KV_WINDOWS_PREFIX "${CMAKE_MATCH_1}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KV_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${KV_MINGW_TRIPLE})
if(KV_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${KV_WINDOWS_PREFIX}")
endif()
# Programs (code generators, doxygen) are the build machine's; libraries, headers and
# packages only ever the target's, so that no Linux library slips into a Windows link.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and build-time tools run through Wine, in the project's own prefix
# (see scripts/windows/wine-env.sh), never in ~/.wine.
get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine.sh" ABSOLUTE)
