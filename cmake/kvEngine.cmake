# The engine library kv (alias kv::kv), the same target whether this project is
# built on its own, added with add_subdirectory, or found installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KV_ENGINE_DIR ${PROJECT_SOURCE_DIR}/engine)
file(GLOB KV_ENGINE_SOURCES CONFIGURE_DEPENDS ${KV_ENGINE_DIR}/*.cpp)
file(GLOB KV_ENGINE_HEADERS CONFIGURE_DEPENDS ${KV_ENGINE_DIR}/*.h)
# The SFML version switches stay inside the engine's sources; no public header includes them.
list(REMOVE_ITEM KV_ENGINE_HEADERS ${KV_ENGINE_DIR}/SfmlCompat.h)

add_library(kv STATIC ${KV_ENGINE_SOURCES})
add_library(kv::kv ALIAS kv)
target_compile_features(kv PUBLIC cxx_std_17)

# A game includes <kv/Object.h>. In the build tree kv/ is a link to engine/ and
# the generated headers sit in a kv/ of their own; the engine's quoted includes
# find their neighbours either way. engine/ itself stays on the path for this
# project's game, tests and tools, which include "Object.h".
set(KV_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/kv-include)
set(KV_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/kv-generated)
file(MAKE_DIRECTORY ${KV_BUILD_INCLUDE_DIR})
file(CREATE_LINK ${KV_ENGINE_DIR} ${KV_BUILD_INCLUDE_DIR}/kv SYMBOLIC)
configure_file(${KV_ENGINE_DIR}/Version.h.in ${KV_GENERATED_INCLUDE_DIR}/kv/Version.h @ONLY)

target_include_directories(kv PUBLIC
  $<BUILD_INTERFACE:${KV_BUILD_INCLUDE_DIR}>
  $<BUILD_INTERFACE:${KV_GENERATED_INCLUDE_DIR}>
  $<BUILD_INTERFACE:${KV_ENGINE_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(kv PUBLIC ${KV_SFML_LIBRARIES} PRIVATE X11::X11)
if(KV_SANITIZE)
  # Instrumented objects need the sanitizer runtimes in whatever links them.
  target_link_options(kv INTERFACE -fsanitize=address,undefined)
endif()

if(KV_INSTALL)
  set(KV_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kv)
  install(TARGETS kv EXPORT kvTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${KV_ENGINE_HEADERS} ${KV_GENERATED_INCLUDE_DIR}/kv/Version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kv)
  install(EXPORT kvTargets NAMESPACE kv:: DESTINATION ${KV_CMAKE_INSTALL_DIR})

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kvConfig.cmake.in
    ${PROJECT_BINARY_DIR}/kvConfig.cmake INSTALL_DESTINATION ${KV_CMAKE_INSTALL_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/kvConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/kvConfig.cmake ${PROJECT_BINARY_DIR}/kvConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/kvFindSFML.cmake
    DESTINATION ${KV_CMAKE_INSTALL_DIR})
endif()
