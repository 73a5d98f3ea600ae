# A kv game made into a web page: what the browser build of kv hands a game,
# in its own source tree (kvWeb.cmake) and in the installed package
# (kvConfig.cmake), so that one call, kv_web_page(), makes a program a page.
#
#   kv_web_page(<target> <folder> <files_dir> <files_target> <title>
#               [HELP <line>] [LOG <file>] [NO_PACKAGE_FONT]
#               [TOUCH_KEYS "<label>=<key>" ...])
#
# writes <folder>/index.html beside <target>.js, .wasm and .data; the .data
# holds the files of <files_dir> at the root of the page's file system, where
# the program runs from (files_dir and files_target may be empty). HELP is the
# line the page shows until the first key (the game's keys); LOG, the game's
# log file (Settings::logFile), which the page tells to the browser's console
# and offers for download when the game ends. Built against the installed
# package, the page also holds the package's font, found as on a desktop where
# the game names none of its own; NO_PACKAGE_FONT leaves it out for a game that
# always draws with a font it brings.
#
# After the title, TOUCH_KEYS "label=key" ... gives the buttons a touch screen
# shows under the picture, each holding its key while a finger is on it: keys
# are named A-Z, 0-9, a punctuation character, Space, Enter, Escape, Tab,
# Backspace, Left, Right, Up, Down, Shift, Control or Alt; a "|" splits the
# left hand's buttons from the right hand's. Without it the page has none.

# The page's template and the JavaScript the program links with lie beside
# this file once installed; the source tree names its own folder first.
if(NOT KV_WEB_PAGE_DIR)
  set(KV_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()
set_property(GLOBAL PROPERTY KV_WEB_PAGE_DIR ${KV_WEB_PAGE_DIR})

# Link options of a program for the page: one frame per step of the game's own
# loop, its sleeps handing the browser back control (asyncify).
set(KV_WEB_LINK_OPTIONS
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['emscripten_sleep']"
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -sFORCE_FILESYSTEM=1
  "SHELL:--js-library ${KV_WEB_PAGE_DIR}/sfml-absent.js")

# Emscripten's sysroot hides /usr/include: a folder of links shows it SFML's
# headers (the engine's public headers name a few SFML types) and stb, nothing
# else. SFML's Config.hpp knows no browser, so the browser is presented to it
# as a Linux system while it is read, which only picks the window handle's
# type (never used here).
function(kv_web_include_folder folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder}/SFML)
  file(GLOB entries /usr/include/SFML/*)
  if(NOT entries)
    message(FATAL_ERROR "The browser build needs SFML's headers: apt-get install libsfml-dev")
  endif()
  foreach(entry ${entries})
    get_filename_component(name ${entry} NAME)
    if(NOT name STREQUAL "Config.hpp")
      file(CREATE_LINK ${entry} ${folder}/SFML/${name} SYMBOLIC)
    endif()
  endforeach()
  file(WRITE ${folder}/SFML/Config.hpp
    "#ifndef KV_WEB_SFML_CONFIG_HPP\n#define KV_WEB_SFML_CONFIG_HPP\n"
    "#ifndef __linux__\n#define __linux__ 1\n#define KV_WEB_LINUX_PRETENDED\n#endif\n"
    "#include \"/usr/include/SFML/Config.hpp\"\n"
    "#ifdef KV_WEB_LINUX_PRETENDED\n#undef __linux__\n#undef KV_WEB_LINUX_PRETENDED\n#endif\n#endif\n")
  if(EXISTS /usr/include/stb)
    file(CREATE_LINK /usr/include/stb ${folder}/stb SYMBOLIC)
  endif()
endfunction()

# The page's touch buttons as the page's script reads them: a JSON list of
# "label=key" strings and "|" (the split between the left-hand and the
# right-hand buttons), '<' written so that no label can close the script.
function(kv_web_touch_keys_json out)
  set(entries "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" entry "${entry}")
    string(REPLACE "\"" "\\\"" entry "${entry}")
    string(REPLACE "<" "\\u003c" entry "${entry}")
    list(APPEND entries "\"${entry}\"")
  endforeach()
  list(JOIN entries ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

function(kv_web_page target folder files_dir files_target title)
  cmake_parse_arguments(PARSE_ARGV 5 page "NO_PACKAGE_FONT" "HELP;LOG" "TOUCH_KEYS")
  get_property(page_dir GLOBAL PROPERTY KV_WEB_PAGE_DIR)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX ".js")
  target_link_options(${target} PRIVATE ${KV_WEB_LINK_OPTIONS})
  if(files_dir)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${files_dir}@/")
    # The page is made again when the files change: their bundle is made at link time.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files_dir})
  endif()
  # The installed package's font, where the engine looks for it on a system
  # the package is installed on: a game without a font of its own draws with it.
  get_property(package_font GLOBAL PROPERTY KV_WEB_PACKAGE_FONT)
  if(package_font AND NOT page_NO_PACKAGE_FONT)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${package_font}@/usr/share/kv/kv-font.ttf")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${package_font})
  endif()
  if(files_target)
    add_dependencies(${target} ${files_target})
  endif()
  set(KV_WEB_PROGRAM ${target})
  set(KV_WEB_TITLE "${title}")
  # Both go into the page's script as quoted strings.
  string(REPLACE "'" "\\'" KV_WEB_HELP "${page_HELP}")
  set(KV_WEB_LOG "kavrin.log")
  if(page_LOG)
    string(REPLACE "'" "\\'" KV_WEB_LOG "${page_LOG}")
  endif()
  kv_web_touch_keys_json(KV_WEB_TOUCH_KEYS ${page_TOUCH_KEYS})
  configure_file(${page_dir}/index.html.in ${folder}/index.html @ONLY)
endfunction()
