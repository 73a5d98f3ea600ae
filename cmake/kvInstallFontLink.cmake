# Run at install time: links <prefix>/KV_GAME_DATADIR/kv-font.ttf to the
# system's font KV_FONT_SOURCE. As Debian's policy asks, the link is relative
# when both lie in the same top-level folder (/usr), so it holds wherever the
# tree is unpacked; otherwise (a prefix of one's own) it is absolute.
set(data_dir "${CMAKE_INSTALL_PREFIX}/${KV_GAME_DATADIR}")
string(REGEX MATCH "^/[^/]*" data_top "${data_dir}")
string(REGEX MATCH "^/[^/]*" font_top "${KV_FONT_SOURCE}")
if(data_top STREQUAL font_top)
  file(RELATIVE_PATH target "${data_dir}" "${KV_FONT_SOURCE}")
else()
  set(target "${KV_FONT_SOURCE}")
endif()
set(link "$ENV{DESTDIR}${data_dir}/kv-font.ttf")
message(STATUS "Installing: ${link} -> ${target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${data_dir}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
