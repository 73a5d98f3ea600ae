# The engine library kv (alias kv::kv), the same target whether this project is
# built on its own, added with add_subdirectory, or found installed.
#
# engine/<module>/*.h      the public API, installed flat as <kv/X.h>
# engine/<module>/internal the module's private parts: built in, never installed
# engine/platform          the door to the operating and window systems, and the
#                          SFML version switches: private, one backend of each kind,
#                          but for the wall-clock fields the public Clock is read in
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KV_ENGINE_DIR ${PROJECT_SOURCE_DIR}/engine)
# The cells' font: DejaVu Sans Mono Bold, on a Linux build machine from Debian's
# fonts-dejavu-core; elsewhere (a native Windows build) it is given with
# -DKV_FONT_SOURCE=<path>. The package installs it as share/kv/kv-font.ttf,
# where games built on it find it.
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  set(kv_font_default /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf)
else()
  set(kv_font_default "")
endif()
set(KV_FONT_SOURCE "${kv_font_default}" CACHE FILEPATH "DejaVu Sans Mono Bold, the font of the cells")
set(KV_ENGINE_MODULES core console events display resources world input loop)

# The system backend and the window-system backend, one of each.
if(WIN32)
  set(KV_SYSTEM_BACKEND win32)
else()
  set(KV_SYSTEM_BACKEND posix)
endif()
if(EMSCRIPTEN)
  # The browser: no window system the engine can reach beyond the page's canvas.
  set(KV_WINDOW_SYSTEM web)
elseif(NOT DEFINED KV_WINDOW_SYSTEM)
  if(WIN32 OR APPLE)
    set(KV_WINDOW_SYSTEM none)
  else()
    set(KV_WINDOW_SYSTEM x11)
  endif()
endif()
set(KV_WINDOW_SYSTEM ${KV_WINDOW_SYSTEM} CACHE STRING "The window-system backend: x11, none or web")
set_property(CACHE KV_WINDOW_SYSTEM PROPERTY STRINGS x11 none web)
if(NOT KV_WINDOW_SYSTEM MATCHES "^(x11|none|web)$")
  message(FATAL_ERROR "KV_WINDOW_SYSTEM is '${KV_WINDOW_SYSTEM}': it must be x11, none or web")
endif()
if(KV_WINDOW_SYSTEM STREQUAL "web" AND NOT EMSCRIPTEN)
  message(FATAL_ERROR "KV_WINDOW_SYSTEM web is the browser build's: configure with emcmake (make web)")
endif()
# The browser's backend draws, hears and listens through the page itself; of
# the window-system notices it has none, as a system unknown to the engine.
set(KV_WINDOW_BACKENDS ${KV_WINDOW_SYSTEM})
if(KV_WINDOW_SYSTEM STREQUAL "web")
  set(KV_WINDOW_BACKENDS none web)
endif()

set(KV_ENGINE_SOURCES)
set(KV_ENGINE_HEADERS)
set(KV_ENGINE_PRIVATE_DIRS ${KV_ENGINE_DIR}/platform)
foreach(module ${KV_ENGINE_MODULES})
  file(GLOB sources CONFIGURE_DEPENDS ${KV_ENGINE_DIR}/${module}/*.cpp ${KV_ENGINE_DIR}/${module}/internal/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${KV_ENGINE_DIR}/${module}/*.h)
  list(APPEND KV_ENGINE_SOURCES ${sources})
  list(APPEND KV_ENGINE_HEADERS ${headers})
  if(IS_DIRECTORY ${KV_ENGINE_DIR}/${module}/internal)
    list(APPEND KV_ENGINE_PRIVATE_DIRS ${KV_ENGINE_DIR}/${module}/internal)
  endif()
endforeach()
list(APPEND KV_ENGINE_HEADERS ${KV_ENGINE_DIR}/platform/SystemTime.h)
foreach(backend ${KV_SYSTEM_BACKEND} ${KV_WINDOW_BACKENDS})
  file(GLOB sources CONFIGURE_DEPENDS ${KV_ENGINE_DIR}/platform/${backend}/*.cpp)
  list(APPEND KV_ENGINE_SOURCES ${sources})
endforeach()
if(EMSCRIPTEN)
  list(REMOVE_ITEM KV_ENGINE_SOURCES ${KV_SFML_BOUND_SOURCES})
endif()

add_library(kv STATIC ${KV_ENGINE_SOURCES})
add_library(kv::kv ALIAS kv)
target_compile_features(kv PUBLIC cxx_std_17)

# A game includes <kv/Object.h>. In the build tree kv/ holds a link to each
# public header and the generated ones, so the tree looks as installed; this
# project's own game, tests and tools also find them as "Object.h".
set(KV_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/kv-include)
# Links are made afresh at each configure, so a header moved or removed leaves none behind.
if(IS_SYMLINK ${KV_BUILD_INCLUDE_DIR}/kv)
  file(REMOVE ${KV_BUILD_INCLUDE_DIR}/kv)
endif()
file(GLOB old_links ${KV_BUILD_INCLUDE_DIR}/kv/*.h)
if(old_links)
  file(REMOVE ${old_links})
endif()
file(MAKE_DIRECTORY ${KV_BUILD_INCLUDE_DIR}/kv)
foreach(header ${KV_ENGINE_HEADERS})
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${KV_BUILD_INCLUDE_DIR}/kv/${name} SYMBOLIC)
endforeach()
configure_file(${KV_ENGINE_DIR}/core/Version.h.in ${KV_BUILD_INCLUDE_DIR}/kv/Version.h @ONLY)

target_include_directories(kv
  PUBLIC
    $<BUILD_INTERFACE:${KV_BUILD_INCLUDE_DIR}>
    $<BUILD_INTERFACE:${KV_BUILD_INCLUDE_DIR}/kv>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  PRIVATE ${KV_ENGINE_PRIVATE_DIRS})
target_link_libraries(kv PUBLIC ${KV_SFML_LIBRARIES})
if(EMSCRIPTEN)
  target_include_directories(kv SYSTEM PUBLIC $<BUILD_INTERFACE:${KV_WEB_INCLUDE_DIR}>)
  # The installed package gives these from its own folder (kvConfig.cmake).
  target_link_options(kv INTERFACE "$<BUILD_INTERFACE:${KV_WEB_LINK_OPTIONS}>")
  # Only the source that decodes Ogg Vorbis sees its headers.
  set_property(SOURCE ${KV_ENGINE_DIR}/platform/web/WebAudio.cpp APPEND PROPERTY
    COMPILE_OPTIONS -isystem ${KV_WEB_AUDIO_INCLUDE_DIR})
  # The decoder's libraries are installed beside the engine, so that a game
  # built on the installed package links without the cache they were built in.
  foreach(library ${KV_WEB_AUDIO_LIBRARIES})
    get_filename_component(name ${library} NAME)
    target_link_libraries(kv PRIVATE "$<BUILD_INTERFACE:${library}>"
      "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/${name}>")
  endforeach()
endif()
if(KV_SYSTEM_BACKEND STREQUAL "win32")
  # timeBeginPeriod, for sleeps finer than the 15.6 ms scheduler tick.
  target_link_libraries(kv PRIVATE winmm)
endif()
if(KV_WINDOW_SYSTEM STREQUAL "x11")
  find_package(X11 REQUIRED)
  # The library SFML's contexts come from, so that GLX calls reach the same ones.
  set(OpenGL_GL_PREFERENCE LEGACY)
  find_package(OpenGL REQUIRED)
  target_link_libraries(kv PRIVATE X11::X11 OpenGL::GL)
endif()
if(KV_SANITIZE)
  # Instrumented objects need the sanitizer runtimes in whatever links them.
  target_link_options(kv INTERFACE -fsanitize=address,undefined)
endif()

# The engine's private headers, for this project's own tests and fuzz targets.
add_library(kv-internal INTERFACE)
target_include_directories(kv-internal INTERFACE ${KV_ENGINE_PRIVATE_DIRS})
target_link_libraries(kv-internal INTERFACE kv)

if(KV_INSTALL)
  set(KV_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kv)
  install(TARGETS kv EXPORT kvTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${KV_ENGINE_HEADERS} ${KV_BUILD_INCLUDE_DIR}/kv/Version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kv)
  install(EXPORT kvTargets NAMESPACE kv:: DESTINATION ${KV_CMAKE_INSTALL_DIR})

  set(KV_FONT_INSTALL_FILE ${CMAKE_INSTALL_DATADIR}/kv/kv-font.ttf)
  if(EXISTS ${KV_FONT_SOURCE})
    install(FILES ${KV_FONT_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kv RENAME kv-font.ttf)
  else()
    message(WARNING "The font '${KV_FONT_SOURCE}' is missing (Debian's fonts-dejavu-core, or give"
      " -DKV_FONT_SOURCE=<DejaVuSansMono-Bold.ttf>): kv installs without a font")
  endif()

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kvConfig.cmake.in
    ${PROJECT_BINARY_DIR}/kvConfig.cmake INSTALL_DESTINATION ${KV_CMAKE_INSTALL_DIR}
    PATH_VARS KV_FONT_INSTALL_FILE)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/kvConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/kvConfig.cmake ${PROJECT_BINARY_DIR}/kvConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/kvFindSFML.cmake
    DESTINATION ${KV_CMAKE_INSTALL_DIR})
  if(KV_WINDOW_SYSTEM STREQUAL "web")
    # kv_web_page() and what it makes a page with.
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/kvWebPage.cmake ${KV_WEB_PAGE_DIR}/index.html.in
      ${KV_WEB_PAGE_DIR}/sfml-absent.js DESTINATION ${KV_CMAKE_INSTALL_DIR})
    install(FILES ${KV_WEB_AUDIO_LIBRARIES} DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endif()
