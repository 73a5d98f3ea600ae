# The game installed as a desktop game, in the install component "game":
#
#   <prefix>/games/kavrin                     the program (KV_GAME_BINDIR)
#   <prefix>/share/games/kavrin/              sprites, sounds, music, font (KV_GAME_DATADIR)
#   <prefix>/share/applications/kavrin.desktop
#   <prefix>/share/icons/hicolor/NxN/apps/kavrin.png
#   <prefix>/share/man/man6/kavrin.6.gz
#   <prefix>/share/doc/kavrin/                copyright, changelog
#
# The program finds its data folder from its own folder, so the whole tree can
# be installed under any prefix (cmake --install --prefix) and still run.
# Needs from the caller: the targets kavrin, kavrin-game and run-files,
# KV_RUN_DIR, KV_RUN_FILES and KV_FONT_SOURCE.
include(GNUInstallDirs)

set(KV_GAME_BINDIR games CACHE STRING "Where the game's program installs, relative to the prefix")
set(KV_GAME_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/kavrin CACHE STRING
  "Where the game's run-time files install, relative to the prefix")
foreach(dir KV_GAME_BINDIR KV_GAME_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH KV_GAME_DATA_FROM_PROGRAM /${KV_GAME_BINDIR} /${KV_GAME_DATADIR})
target_compile_definitions(kavrin-game PRIVATE KAVRIN_DATA_FROM_PROGRAM="${KV_GAME_DATA_FROM_PROGRAM}")

# Debian's package of the font, which the installed game links to rather than
# carrying a copy of its own.
option(KV_LINK_SYSTEM_FONT "Install the font as a link to the system's copy, not as a copy" ${UNIX})

set(KV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KV_PACKAGING_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KV_PACKAGING_BUILD_DIR})
set(KV_ICON_SIZES 16 32 48 64 128 256)
set(KV_PACKAGE_MAINTAINER "Kavrin maintainers <maintainers@users.noreply.c-seed-98f6f2be.example>" CACHE STRING
  "Name and address of whoever answers for the installed game")

# ---- Built for the install: icons, the compressed manual page and changelog ----

# The icon is the hero as the game draws it. The tool renders through OpenGL,
# which needs an X display; with-display.sh gives a headless build its own.
add_executable(kv-icon tools/icon.cpp)
target_include_directories(kv-icon PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(kv-icon PRIVATE kv-internal)
set(KV_ICON_SPRITE ${PROJECT_SOURCE_DIR}/assets/hero.txt)
set(KV_ICON_PREFIX ${KV_PACKAGING_BUILD_DIR}/kavrin)
list(TRANSFORM KV_ICON_SIZES PREPEND ${KV_ICON_PREFIX}- OUTPUT_VARIABLE KV_ICON_FILES)
list(TRANSFORM KV_ICON_FILES APPEND .png)
add_custom_command(OUTPUT ${KV_ICON_FILES}
  # The GL driver's allocations outlive the tool; they are no leak of ours.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${PROJECT_SOURCE_DIR}/scripts/with-display.sh
          $<TARGET_FILE:kv-icon> ${KV_ICON_SPRITE} ${KV_RUN_DIR}/kv-font.ttf ${KV_ICON_PREFIX} ${KV_ICON_SIZES}
  DEPENDS kv-icon ${KV_ICON_SPRITE} ${KV_RUN_DIR}/kv-font.ttf
  COMMENT "Drawing the game's icon"
  VERBATIM)

# Debian keeps manual pages and changelogs compressed, without a time stamp.
find_program(KV_GZIP gzip REQUIRED)
set(KV_COMPRESSED_FILES)
foreach(name kavrin.6 changelog)
  configure_file(${KV_PACKAGING_DIR}/${name}.in ${KV_PACKAGING_BUILD_DIR}/${name}.source @ONLY)
  set(source ${KV_PACKAGING_BUILD_DIR}/${name}.source)
  add_custom_command(OUTPUT ${KV_PACKAGING_BUILD_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KV_PACKAGING_BUILD_DIR}/${name}
    COMMAND ${KV_GZIP} -9nf ${KV_PACKAGING_BUILD_DIR}/${name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND KV_COMPRESSED_FILES ${KV_PACKAGING_BUILD_DIR}/${name}.gz)
endforeach()

add_custom_target(kavrin-install-files ALL DEPENDS ${KV_ICON_FILES} ${KV_COMPRESSED_FILES})
add_dependencies(kavrin-install-files run-files)

# ---- The install rules ----

# The whole relocation table read-only before the game runs, as Debian's hardened builds link.
target_link_options(kavrin PRIVATE -Wl,-z,relro -Wl,-z,now)
# Libraries from the system need no search path; an SFML of one's own (SFML 3
# built from its source) is found installed where the build found it.
set_target_properties(kavrin PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE)
install(TARGETS kavrin RUNTIME DESTINATION ${KV_GAME_BINDIR} COMPONENT game)
set(KV_DATA_FILES ${KV_RUN_FILES})
if(KV_LINK_SYSTEM_FONT)
  list(REMOVE_ITEM KV_DATA_FILES ${KV_RUN_DIR}/kv-font.ttf)
  install(CODE "set(KV_GAME_DATADIR \"${KV_GAME_DATADIR}\")\nset(KV_FONT_SOURCE \"${KV_FONT_SOURCE}\")"
    COMPONENT game)
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/kvInstallFontLink.cmake COMPONENT game)
endif()
install(FILES ${KV_DATA_FILES} DESTINATION ${KV_GAME_DATADIR} COMPONENT game)
install(FILES ${KV_PACKAGING_DIR}/kavrin.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
  COMPONENT game)
foreach(size ${KV_ICON_SIZES})
  install(FILES ${KV_ICON_PREFIX}-${size}.png RENAME kavrin.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES ${KV_PACKAGING_BUILD_DIR}/kavrin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${KV_PACKAGING_DIR}/copyright ${KV_PACKAGING_BUILD_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kavrin COMPONENT game)
