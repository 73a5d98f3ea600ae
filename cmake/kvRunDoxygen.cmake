# Runs Doxygen on the configured Doxyfile in KV_DOCS_DIR (cmake -P, from the docs
# target), finding it on the PATH as it is now.
find_program(KV_DOXYGEN doxygen)
if(NOT KV_DOXYGEN)
  message(FATAL_ERROR "Doxygen not found: scripts/install-deps.sh docs installs it; then build the docs target again")
endif()
# Pages of headers that are gone would linger, so each run starts afresh.
file(REMOVE_RECURSE ${KV_DOCS_DIR}/html)
execute_process(COMMAND ${KV_DOXYGEN} ${KV_DOCS_DIR}/Doxyfile WORKING_DIRECTORY ${KV_DOCS_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Doxygen failed (${status})")
endif()
