# Sourced (bash): reads CTest's log of the last run in the current build folder.
#
#   . scripts/ctest-log.sh && ctest_log_matches 'REGEX'
#
# ctest_log_matches prints, for every line of a test's output that matches the
# extended regular expression, the test's name, a tab, and the output line after
# the match (empty when there is none).
ctest_log_matches() {
  awk -v pattern="$1" '
    pending != "" { print pending "\t" $0; pending = "" }
    /^[0-9]+\/[0-9]+ Testing: / { sub(/^[^:]*: /, ""); name = $0; next }
    $0 ~ pattern { pending = name }
    END { if (pending != "") print pending "\t" }' Testing/Temporary/LastTest.log
}
