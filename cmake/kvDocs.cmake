# `make docs`: the API reference in HTML from the engine headers' comments.
#
# Doxygen is looked for when the target runs, not when CMake configures: one
# installed after configuring (scripts/install-deps.sh docs) serves at once.
set(KV_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${KV_DOCS_DIR}/Doxyfile @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DKV_DOCS_DIR=${KV_DOCS_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/kvRunDoxygen.cmake
  WORKING_DIRECTORY ${KV_DOCS_DIR}
  COMMENT "API reference in ${KV_DOCS_DIR}/html"
  VERBATIM)
