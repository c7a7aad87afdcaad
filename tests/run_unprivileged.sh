#!/bin/sh
# Runs end-to-end tests as the unprivileged user nobody, when started as root
# (otherwise there is nothing to add: exit 77, skipped). The runner, the
# program and every source file the runner reads (README.md, the fixtures)
# are copied into a folder that user can reach, wherever the build and the
# source tree are. It fails when the filter matches no test.
# Usage: run_unprivileged.sh RUNNER PROGRAM SOURCE_FOLDER GTEST_FILTER
set -eu
[ "$(id -u)" -eq 0 ] || exit 77
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
program="$folder/$(basename "$2")"
cp "$1" "$folder/runner"
cp "$2" "$program"
cp "$3/README.md" "$folder/README.md"
cp -R "$3/tests/fixtures" "$folder/fixtures"
chmod -R go+rX "$folder"
chmod 755 "$folder/runner" "$program"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
  env ZEMBROVIK_COMMAND="$program" ZEMBROVIK_MODULE="$(basename "$2")" \
  ZEMBROVIK_README="$folder/README.md" ZEMBROVIK_FIXTURES="$folder/fixtures" \
  "$folder/runner" --gtest_filter="$4" >"$folder/log" 2>&1 || status=$?
cat "$folder/log"
# A filter that matches nothing would pass without testing anything.
if grep -q '^\[==========\] 0 tests' "$folder/log"; then
  echo "no test matches $4" >&2
  exit 1
fi
exit "$status"
