#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# xserver.sh WIDTHxHEIGHT COMMAND...
# Runs COMMAND on an X server of its own: Xvfb on a free display, with openbox
# as the window manager, so that focus, modal boxes, popups and the wheel
# behave as on a desktop. Exits 77, which CTest counts as skipped, with the
# reason when no such server can start here.
size=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/serverstart.sh"

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (Debian package openbox)"
command -v xprop >/dev/null 2>&1 || skip "xprop is not installed (Debian package x11-utils)"

work=$(mktemp -d) || skip "no temporary directory"
xvfb=
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for "$xvfb" "$work/xvfb.log" "Xvfb did not start" test -s "$work/display"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

openbox --config-file "$here/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!
has_wm() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_for "$wm" "$work/openbox.log" "openbox did not start on $DISPLAY" has_wm

echo "X server $DISPLAY, ${size}, openbox"
QT_QPA_PLATFORM=xcb "$@"
status=$?
cleanup
trap - EXIT
exit $status
