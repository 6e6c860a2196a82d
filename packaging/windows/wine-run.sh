#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program of the Windows build under Wine: CTest's emulator for the
# tests of that build, and the end-to-end checks.
#
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# WINEPREFIX names the Wine prefix (the tests give the build tree's own); it
# is made on first use, its user folders (Documents and the like, which
# Wine links to the Unix home) made real folders of its own, so that nothing
# a test writes reaches the home of whoever runs it. Its documents and
# temporary folders have Czech letters in their names, as on a Czech
# Windows of a user named Tomáš: every test's files go through such paths. WIN_QT_BIN names the
# folder of Qt's DLLs and the MinGW runtime. Wine passes no QT_* variable to
# a Windows program: each is handed over under Wine's WINE prefix, which
# Wine strips.
set -eu
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# No Wine window ("the program is being updated", a crash dialog) may wait
# for a click that never comes.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"

if [ ! -e "$WINEPREFIX/.protokol-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -e "$WINEPREFIX/.protokol-ready" ]; then
      export LC_ALL=C.UTF-8
      wine wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
          rm "$link"
          mkdir "$link"
        fi
      done
      profile=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v '/Public$' | head -n 1)
      user=$(basename "$profile")
      mkdir -p "$profile/Dokumenty Tomáš" "$profile/Temp/Tomáš"
      wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
        /v Personal /t REG_EXPAND_SZ /d "C:\\users\\$user\\Dokumenty Tomáš" /f >/dev/null 2>&1
      for variable in TEMP TMP; do
        wine reg add 'HKCU\Environment' /v $variable /t REG_EXPAND_SZ \
          /d "C:\\users\\$user\\Temp\\Tomáš" /f >/dev/null 2>&1
      done
      wineserver -w
      touch "$WINEPREFIX/.protokol-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ -n "${WIN_QT_BIN:-}" ]; then
  export WINEPATH="Z:$(printf %s "$WIN_QT_BIN" | tr / '\\')${WINEPATH:+;$WINEPATH}"
fi
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$variable=\"\$$variable\""
done
exec wine "$@"
