#!/bin/sh
# Peak memory (maximum resident set size) of whole runs of the program at
# small and large limits, from GNU time. Usage: peak_memory.sh PROGRAM [LIMIT...]
set -eu
program=$(realpath "$1")
shift
[ $# -gt 0 ] || set -- 1000 10000 100000 1000000
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
for limit in "$@"; do
  kilobytes=$(echo "$limit" | /usr/bin/time -f %M "$program" 2>&1 >/dev/null | tail -n 1)
  echo "limit $limit: peak resident memory $kilobytes KiB"
done
