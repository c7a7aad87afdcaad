#!/bin/sh
# Makes OUTPUT_FOLDER/FOLDER.tar.gz, holding FOLDER/ with the program
# (stripped by STRIP), the manual page, README.md and LICENSE. Every entry
# has the time SOURCE_DATE_EPOCH (now where it is unset), owner and group 0,
# and the mode rw-r--r-- (rwxr-xr-x for the program and the folder); entries
# are sorted by name and gzip stores no name or time.
# Usage: make_tarball.sh OUTPUT_FOLDER FOLDER STRIP PROGRAM MANUAL_PAGE README LICENSE
set -eu
output_folder=$1 folder=$2 strip=$3 program=$4 manual_page=$5 readme=$6 license=$7
staging="$output_folder/$folder.staging"
rm -rf "$staging"
mkdir -p "$staging/$folder"
cp "$program" "$staging/$folder/zembrovik"
"$strip" "$staging/$folder/zembrovik"
cp "$manual_page" "$readme" "$license" "$staging/$folder/"
chmod 755 "$staging/$folder" "$staging/$folder/zembrovik"
chmod 644 "$staging/$folder/zembrovik.1" "$staging/$folder/README.md" "$staging/$folder/LICENSE"
tar -C "$staging" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
  --mtime="@${SOURCE_DATE_EPOCH:-$(date +%s)}" -cf - "$folder" | gzip -9n >"$output_folder/$folder.tar.gz.new"
mv "$output_folder/$folder.tar.gz.new" "$output_folder/$folder.tar.gz"
rm -rf "$staging"
