# Fails when the README's example under "Writing a new kind of object" is not
# exactly the source of examples/spark/spark.cpp, so the two cannot drift apart.
#   cmake -DSOURCE_DIR=<kv source> -P check-readme-example.cmake
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/examples/spark/spark.cpp example)
string(FIND "${readme}" "## Writing a new kind of object" section)
if(section EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"Writing a new kind of object\"")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```cpp\n" open)
if(open EQUAL -1)
  message(FATAL_ERROR "README.md: no cpp code block in \"Writing a new kind of object\"")
endif()
math(EXPR start "${open} + 7")
string(SUBSTRING "${readme}" ${start} -1 readme)
string(FIND "${readme}" "```\n" close)
string(SUBSTRING "${readme}" 0 ${close} block)
if(NOT block STREQUAL example)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/readme-example.cpp "${block}")
  message(FATAL_ERROR "README.md's example differs from examples/spark/spark.cpp "
    "(README block written to ${CMAKE_CURRENT_BINARY_DIR}/readme-example.cpp)")
endif()
message(STATUS "README.md's example is examples/spark/spark.cpp")
