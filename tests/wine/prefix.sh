#!/bin/sh
# Creates the Wine prefix of the Windows tests, and starts and stops the
# persistent Wine server that keeps each start of a program short.
# Expects WINEPREFIX, ZEMBROVIK_WINE, ZEMBROVIK_SETARCH and ZEMBROVIK_WINESERVER.
# Wine starts with address-space randomisation off, as the tests run it
# (the toolchain file says why).
set -eu
wine() { "$ZEMBROVIK_SETARCH" x86_64 -R "$ZEMBROVIK_WINE" "$@"; }
case "$1" in
  create)
    rm -rf "$WINEPREFIX"
    # No Mono or Gecko (nothing is downloaded, nothing asks) and no menu
    # entries in the home folder.
    WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" wine wineboot -i >/dev/null 2>&1 || true
    "$ZEMBROVIK_WINESERVER" -w
    test -f "$WINEPREFIX/system.reg"
    ;;
  start)
    # Detached from the test runner's pipes, which it would otherwise hold open.
    "$ZEMBROVIK_WINESERVER" -p </dev/null >/dev/null 2>&1
    # The first program starts the Wine services; they too must not hold the pipes.
    wine wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    "$ZEMBROVIK_WINESERVER" -k || true
    ;;
esac
