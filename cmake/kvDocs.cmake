# `make docs`: the API reference in HTML from the engine headers' comments.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(KV_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${KV_DOCS_DIR}/Doxyfile @ONLY)
  # Pages of headers that are gone would linger, so each run starts afresh.
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${KV_DOCS_DIR}/html
    COMMAND ${DOXYGEN_EXECUTABLE} ${KV_DOCS_DIR}/Doxyfile
    WORKING_DIRECTORY ${KV_DOCS_DIR}
    COMMENT "API reference in ${KV_DOCS_DIR}/html"
    VERBATIM)
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "Doxygen not found: scripts/install-deps.sh docs installs it"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
