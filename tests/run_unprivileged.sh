#!/bin/sh
# Runs end-to-end tests as the unprivileged user nobody, when started as root
# (otherwise there is nothing to add: exit 77, skipped). The runner and the
# program are copied into a folder that user can reach, wherever the build is.
# It fails when the filter matches no test.
# Usage: run_unprivileged.sh RUNNER PROGRAM GTEST_FILTER
set -eu
[ "$(id -u)" -eq 0 ] || exit 77
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
program="$folder/$(basename "$2")"
cp "$1" "$folder/runner"
cp "$2" "$program"
chmod 755 "$folder" "$folder/runner" "$program"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
  env ZEMBROVIK_COMMAND="$program" ZEMBROVIK_MODULE="$(basename "$2")" \
  "$folder/runner" --gtest_filter="$3" >"$folder/log" 2>&1 || status=$?
cat "$folder/log"
# A filter that matches nothing would pass without testing anything.
if grep -q '^\[==========\] 0 tests' "$folder/log"; then
  echo "no test matches $3" >&2
  exit 1
fi
exit "$status"
