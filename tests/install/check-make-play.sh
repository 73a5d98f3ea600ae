#!/usr/bin/env bash
# `make play` on a machine without a display: one line that says so and what to
# do, a failing exit status, and no game started where nobody can see it.
#   check-make-play.sh <source dir> <build dir>
set -uo pipefail
source="$1" build="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
cd "$source" || fail "no source directory $source"
status=0
# Run from inside make (make test), the make under test must not join its jobs.
env -u DISPLAY -u MAKEFLAGS -u MAKELEVEL -u MFLAGS timeout 120 make play BUILD="$build" >"$out" 2>&1 || status=$?
echo "make play said:"
cat "$out"
echo "and ended with status $status"

[ "$status" -ne 124 ] || fail "still running after two minutes: it played on a screen nobody sees"
[ "$status" -ne 0 ] || fail "exit status 0 without a display"
[ "$(wc -l <"$out")" -eq 1 ] || fail "not one line"
grep -q "DISPLAY is not set" "$out" || fail "does not say that DISPLAY is not set"
grep -q "desktop session" "$out" || fail "does not say what to do"
if grep -q GameStarted "$out"; then fail "the game started"; fi
