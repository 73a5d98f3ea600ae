# The game for Windows players: one folder, zipped, that runs where it is
# unpacked. kavrin.exe links everything in (SFML, OpenAL Soft, the codecs and
# the C++ run time), so the folder holds only it, its run-time files and a
# README.txt.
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

add_custom_command(OUTPUT ${KV_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/windows-zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_WINDOWS_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kavrin> ${KV_RUN_FILES}
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${KV_WINDOWS_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KV_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/windows-zip
          ${CMAKE_COMMAND} -E tar cf ${KV_WINDOWS_ZIP} --format=zip ${KV_WINDOWS_ZIP_NAME}
  DEPENDS kavrin run-files ${KV_RUN_FILES} ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
  COMMENT "Zipping the game for Windows"
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${KV_WINDOWS_ZIP})
