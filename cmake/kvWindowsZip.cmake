# The game for Windows players: one folder, zipped, that runs where it is
# unpacked. kavrin.exe links everything in (SFML, OpenAL Soft, the codecs and
# the C++ run time), so the folder holds only it, its run-time files, a
# README.txt, and the notice and licences of what it links in.
#
#   cmake --build <build> --target windows-zip   ->  <build>/kavrin-<version>-windows.zip
#
# Needs from the caller: the targets kavrin, kavrin-game and run-files,
# KV_RUN_DIR and KV_RUN_FILES.

# The run-time files lie next to the program: the program's own folder is
# where it looks after the working directory.
target_compile_definitions(kavrin-game PRIVATE KAVRIN_DATA_FROM_PROGRAM=".")

set(KV_WINDOWS_ZIP_NAME kavrin-${PROJECT_VERSION}-windows)
set(KV_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${KV_WINDOWS_ZIP_NAME}.zip)
set(KV_WINDOWS_ZIP_STAGE ${PROJECT_BINARY_DIR}/windows-zip/${KV_WINDOWS_ZIP_NAME})

# The libraries linked into kavrin.exe bring their licences, which
# scripts/windows/build-deps.sh keeps beside them from their source tarballs,
# and the font its own, from Debian's fonts-dejavu-core; NOTICE.txt says what
# is inside and how to relink the LGPL part.
set(KV_WINDOWS_LICENSES ${KV_WINDOWS_PREFIX}/share/licenses)
set(KV_FONT_COPYRIGHT /usr/share/doc/fonts-dejavu-core/copyright)
set(kv_zip_licenses)
if(KV_WINDOWS_PREFIX AND IS_DIRECTORY ${KV_WINDOWS_LICENSES} AND EXISTS ${KV_FONT_COPYRIGHT})
  set(kv_zip_licenses
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KV_WINDOWS_LICENSES} ${KV_WINDOWS_ZIP_STAGE}/licenses
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_WINDOWS_ZIP_STAGE}/licenses/dejavu
    COMMAND ${CMAKE_COMMAND} -E copy ${KV_FONT_COPYRIGHT} ${KV_WINDOWS_ZIP_STAGE}/licenses/dejavu/copyright)
else()
  message(WARNING "The libraries' licences (${KV_WINDOWS_LICENSES}) or the font's (${KV_FONT_COPYRIGHT}) are "
    "missing: the Windows zip goes without them")
endif()

# The players' program without its symbols: a third of its size.
if(KV_MINGW_TRIPLE)
  find_program(KV_WINDOWS_STRIP ${KV_MINGW_TRIPLE}-strip)
else()
  set(KV_WINDOWS_STRIP ${CMAKE_STRIP})
endif()
set(kv_zip_strip)
if(KV_WINDOWS_STRIP)
  set(kv_zip_strip COMMAND ${KV_WINDOWS_STRIP} --strip-all ${KV_WINDOWS_ZIP_STAGE}/$<TARGET_FILE_NAME:kavrin>)
endif()

add_custom_command(OUTPUT ${KV_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/windows-zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_WINDOWS_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kavrin> ${KV_RUN_FILES}
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_SOURCE_DIR}/packaging/windows/NOTICE.txt
          ${KV_WINDOWS_ZIP_STAGE}
  ${kv_zip_strip}
  ${kv_zip_licenses}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KV_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/windows-zip
          ${CMAKE_COMMAND} -E tar cf ${KV_WINDOWS_ZIP} --format=zip ${KV_WINDOWS_ZIP_NAME}
  DEPENDS kavrin run-files ${KV_RUN_FILES} ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/NOTICE.txt
  COMMENT "Zipping the game for Windows"
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${KV_WINDOWS_ZIP})
