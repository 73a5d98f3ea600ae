# The browser build (emcmake cmake, or make web): what differs from a desktop build.
#
# The engine's public headers name a few SFML types (the window getWindow()
# hands out, sf::Vector2u); the browser build sees Debian's SFML headers for
# those names alone and links no SFML library. The sources that talk to SFML
# (window, cells, audio) give way to engine/platform/web/, which talks to the
# browser through emscripten's GLFW 3, WebGL 2 and OpenAL.

# What a game on kv needs to become a page, shared with the installed package.
set(KV_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/engine/platform/web)
include(${CMAKE_CURRENT_LIST_DIR}/kvWebPage.cmake)

# The folder of links through which emscripten sees SFML's headers and stb
# (stb_truetype for glyphs, stb_image for tilesets).
set(KV_WEB_INCLUDE_DIR ${PROJECT_BINARY_DIR}/web-include)
kv_web_include_folder(${KV_WEB_INCLUDE_DIR})
if(NOT EXISTS /usr/include/stb/stb_truetype.h OR NOT EXISTS /usr/include/stb/stb_image.h)
  message(FATAL_ERROR "The browser build needs stb_truetype and stb_image: apt-get install libstb-dev")
endif()

# Sources of the engine that only the desktop's SFML backend can build.
set(KV_SFML_BOUND_SOURCES
  display/DisplayManager.cpp display/internal/CellBatch.cpp display/internal/KeptPicture.cpp
  display/internal/WindowFit.cpp resources/internal/SfmlAudio.cpp)
list(TRANSFORM KV_SFML_BOUND_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/engine/)

# Ogg Vorbis is decoded with Debian's libogg and libvorbis, built for the page
# outside the tree by scripts/web/build-deps.sh (make web runs it first) into a
# cache it names; -DKV_WEB_DEPS_PREFIX=<prefix> names another.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/scripts/web/build-deps.sh)
if(NOT KV_WEB_DEPS_PREFIX)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web/build-deps.sh --print-prefix
    OUTPUT_VARIABLE KV_WEB_DEPS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(KV_WEB_AUDIO_LIBRARIES)
foreach(name vorbisfile vorbis ogg)
  set(library ${KV_WEB_DEPS_PREFIX}/lib/lib${name}.a)
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "The browser build needs ${library}: run scripts/web/build-deps.sh (make web does)")
  endif()
  list(APPEND KV_WEB_AUDIO_LIBRARIES ${library})
endforeach()
set(KV_WEB_AUDIO_INCLUDE_DIR ${KV_WEB_DEPS_PREFIX}/include)

# Pages the browser test reads back, made only when asked for
# (cmake --build build-web --target kv-console-cells-page): a console of known
# cells beside the font, under web-tests/console-cells/; known cells drawn
# from a tileset (kv-tileset-page), under web-tests/tileset/; sounds and music
# played, under web-tests/audio/ (kv-audio-page).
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
  # Sounds and music, Ogg Vorbis (from oggenc) and WAV, written when the page is made.
  set(audio ${PROJECT_BINARY_DIR}/web-tests/audio-files)
  set(make_audio ${PROJECT_SOURCE_DIR}/tests/web/audio_files.py)
  add_custom_command(OUTPUT ${audio}/tune.ogg COMMAND ${make_audio} ${audio} DEPENDS ${make_audio})
  add_custom_target(kv-web-audio-files DEPENDS ${audio}/tune.ogg)
  add_executable(kv-audio-page EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/AudioPage.cpp)
  target_link_libraries(kv-audio-page PRIVATE kv)
  kv_web_page(kv-audio-page ${PROJECT_BINARY_DIR}/web-tests/audio ${audio} kv-web-audio-files "Sounds and music")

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
