# The browser build (emcmake cmake, or make web): what differs from a desktop build.
#
# The engine's public headers name a few SFML types (the window getWindow()
# hands out, sf::Vector2u); the browser build sees Debian's SFML headers for
# those names alone and links no SFML library. The sources that talk to SFML
# (window, cells, audio) give way to engine/platform/web/, which talks to the
# browser through emscripten's GLFW 3, WebGL 2 and OpenAL.

# Emscripten's sysroot hides /usr/include: a folder of links shows it SFML's
# headers and stb (stb_truetype for glyphs, stb_image for tilesets), nothing else. SFML's Config.hpp knows no browser,
# so the browser is presented to it as a Linux system while it is read, which
# only picks the window handle's type (never used here).
set(KV_WEB_INCLUDE_DIR ${PROJECT_BINARY_DIR}/web-include)
file(REMOVE_RECURSE ${KV_WEB_INCLUDE_DIR})
file(MAKE_DIRECTORY ${KV_WEB_INCLUDE_DIR}/SFML)
file(GLOB kv_sfml_entries /usr/include/SFML/*)
if(NOT kv_sfml_entries)
  message(FATAL_ERROR "The browser build needs SFML's headers: apt-get install libsfml-dev")
endif()
foreach(entry ${kv_sfml_entries})
  get_filename_component(name ${entry} NAME)
  if(NOT name STREQUAL "Config.hpp")
    file(CREATE_LINK ${entry} ${KV_WEB_INCLUDE_DIR}/SFML/${name} SYMBOLIC)
  endif()
endforeach()
file(WRITE ${KV_WEB_INCLUDE_DIR}/SFML/Config.hpp
  "#ifndef KV_WEB_SFML_CONFIG_HPP\n#define KV_WEB_SFML_CONFIG_HPP\n"
  "#ifndef __linux__\n#define __linux__ 1\n#define KV_WEB_LINUX_PRETENDED\n#endif\n"
  "#include \"/usr/include/SFML/Config.hpp\"\n"
  "#ifdef KV_WEB_LINUX_PRETENDED\n#undef __linux__\n#undef KV_WEB_LINUX_PRETENDED\n#endif\n#endif\n")
if(NOT EXISTS /usr/include/stb/stb_truetype.h OR NOT EXISTS /usr/include/stb/stb_image.h)
  message(FATAL_ERROR "The browser build needs stb_truetype and stb_image: apt-get install libstb-dev")
endif()
file(CREATE_LINK /usr/include/stb ${KV_WEB_INCLUDE_DIR}/stb SYMBOLIC)

# Sources of the engine that only the desktop's SFML backend can build.
set(KV_SFML_BOUND_SOURCES
  display/DisplayManager.cpp display/internal/CellBatch.cpp display/internal/KeptPicture.cpp
  display/internal/WindowFit.cpp resources/Sound.cpp resources/Music.cpp
  resources/internal/AudioDevice.cpp resources/internal/MusicCheck.cpp)
list(TRANSFORM KV_SFML_BOUND_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/engine/)

# Link options of a program for the page: one frame per step of the game's own
# loop, its sleeps handing the browser back control (asyncify).
set(KV_WEB_LINK_OPTIONS
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['emscripten_sleep']"
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -sFORCE_FILESYSTEM=1
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/engine/platform/web/sfml-absent.js")

# A program made into a page: <folder>/index.html, <name>.js, <name>.wasm and
# <name>.data holding the files of files_dir at the root of the page's file system.
function(kv_web_page target folder files_dir files_target title)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX ".js")
  target_link_options(${target} PRIVATE ${KV_WEB_LINK_OPTIONS} "SHELL:--preload-file ${files_dir}@/")
  add_dependencies(${target} ${files_target})
  # The page is made again when the files change: their bundle is made at link time.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files_dir})
  set(KV_WEB_PROGRAM ${target})
  set(KV_WEB_TITLE "${title}")
  configure_file(${PROJECT_SOURCE_DIR}/engine/platform/web/index.html.in ${folder}/index.html @ONLY)
endfunction()

# Pages the browser test reads back, made only when asked for
# (cmake --build build-web --target kv-console-cells-page): a console of known
# cells beside the font, under web-tests/console-cells/, and known cells drawn
# from a tileset (kv-tileset-page), under web-tests/tileset/.
function(kv_web_test_pages)
  set(files ${PROJECT_BINARY_DIR}/web-tests/files)
  add_custom_command(OUTPUT ${files}/kv-font.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_SOURCE} ${files}/kv-font.ttf
    DEPENDS ${KV_FONT_SOURCE})
  add_custom_target(kv-web-test-files DEPENDS ${files}/kv-font.ttf)
  add_executable(kv-console-cells-page EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/ConsoleCellsPage.cpp)
  target_link_libraries(kv-console-cells-page PRIVATE kv)
  kv_web_page(kv-console-cells-page ${PROJECT_BINARY_DIR}/web-tests/console-cells ${files} kv-web-test-files
    "Console cells")

  # Known cells drawn from a tileset made for the test, beside two files no tileset can be.
  set(tile_files ${PROJECT_BINARY_DIR}/web-tests/tileset-files)
  set(made ${tile_files}/kv-test-tiles.png ${tile_files}/kv-odd-tiles.png ${tile_files}/kv-text-tiles.png)
  add_custom_command(OUTPUT ${made} ${tile_files}/kv-font.ttf
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/web/make_test_tiles.py ${tile_files}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_SOURCE} ${tile_files}/kv-font.ttf
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/make_test_tiles.py ${KV_FONT_SOURCE})
  add_custom_target(kv-web-tileset-files DEPENDS ${made} ${tile_files}/kv-font.ttf)
  add_executable(kv-tileset-page EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/TilesetPage.cpp)
  target_link_libraries(kv-tileset-page PRIVATE kv)
  kv_web_page(kv-tileset-page ${PROJECT_BINARY_DIR}/web-tests/tileset ${tile_files} kv-web-tileset-files "Tileset")
endfunction()
# Made once the engine's target and the font's place are known.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kv_web_test_pages)
