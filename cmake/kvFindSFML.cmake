# Finds SFML 3, or else SFML 2.5 or later 2.x, and names its libraries in
# KV_SFML_LIBRARIES. Shared by this project and the installed kv package, so a
# game on kv finds SFML the way kv itself did.
#
#   kv_find_sfml([REQUIRED] [MAJOR <2|3>])
#
# MAJOR asks for one version only: a library built against one SFML cannot link
# against the other. Without REQUIRED a missing SFML leaves SFML_FOUND false.
macro(kv_find_sfml)
  cmake_parse_arguments(_kv_sfml "REQUIRED" "MAJOR" "" ${ARGN})
  set(_kv_sfml_required)
  if(_kv_sfml_REQUIRED)
    set(_kv_sfml_required REQUIRED)
  endif()
  set(SFML_FOUND FALSE)
  # The cross-build's SFML (scripts/windows/build-deps.sh) is static only, so
  # that the game is one .exe needing no DLL; asked for the shared one, SFML's
  # package would look for DLL import libraries that are not there and fail.
  # A native Windows build takes SFML as its package manager ships it (vcpkg's
  # and MSYS2's are DLLs) unless SFML_STATIC_LIBRARIES says otherwise.
  if(WIN32 AND CMAKE_CROSSCOMPILING AND NOT DEFINED SFML_STATIC_LIBRARIES)
    set(SFML_STATIC_LIBRARIES TRUE)
  endif()
  if(NOT _kv_sfml_MAJOR OR _kv_sfml_MAJOR EQUAL 3)
    if(_kv_sfml_MAJOR)
      find_package(SFML 3 COMPONENTS Graphics Window Audio System ${_kv_sfml_required})
    else()
      find_package(SFML 3 COMPONENTS Graphics Window Audio System QUIET)
    endif()
    if(SFML_FOUND)
      set(KV_SFML_LIBRARIES SFML::Graphics SFML::Window SFML::Audio SFML::System)
    endif()
  endif()
  if(NOT SFML_FOUND AND (NOT _kv_sfml_MAJOR OR _kv_sfml_MAJOR EQUAL 2))
    find_package(SFML 2.5 COMPONENTS graphics window audio system ${_kv_sfml_required})
    if(SFML_FOUND)
      set(KV_SFML_LIBRARIES sfml-graphics sfml-window sfml-audio sfml-system)
    endif()
  endif()
  if(SFML_FOUND)
    set(KV_SFML_MAJOR ${SFML_VERSION_MAJOR})
  endif()
endmacro()
