# The game as a Debian package, made by CPack from the install component
# "game" (cmake/kvGameInstall.cmake): `make deb`, or the build target "deb",
# writes <build>/packages/kavrin_<version>_<arch>.deb.
#
# The package's library dependencies are read off the program by
# dpkg-shlibdeps; only the font package, which no library check can see, is
# named by hand.
# A Debian package depends on libraries that Debian packages: with SFML found
# anywhere else (SFML 3 built from its source) there is none to make.
if(NOT SFML_DIR MATCHES "^/usr/lib/")
  message(STATUS "No Debian package: SFML in ${SFML_DIR} is none of the system's packages")
  set(KV_DEB_PACKAGE OFF)
  return()
endif()
set(KV_DEB_PACKAGE ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Only the game: the engine's headers and library are no part of it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};kavrin;game;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${KV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "platform game drawn as coloured text characters")
set(CPACK_PACKAGE_DESCRIPTION "\
Kavrin is a single-player 2D platform game drawn as coloured text
characters in a desktop window. The hero climbs ledges with a charged
jump, dodges bats, moles and the arrows of skeletons, and touches the
checkpoint flag on each of four levels.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KV_LINK_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
# Directories 0755 and files 0644 or 0755 owned by root, as Debian's own tools make them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# cmake --install never builds; the package needs only the game's targets,
# not the tests, so packaging does not build everything first either.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# Older versions' packages go, so that kavrin_*.deb names one package.
add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CPACK_PACKAGE_DIRECTORY}
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Making the Debian package in ${CPACK_PACKAGE_DIRECTORY}"
  VERBATIM)
add_dependencies(deb kavrin kavrin-install-files)
