#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# wayland.sh WIDTHxHEIGHT COMMAND...
# Runs COMMAND on a Wayland compositor of its own: weston's headless backend
# with its desktop shell, on a private socket in a private runtime folder, so
# that Qt runs natively on Wayland and draws the windows' frames itself.
# Exits 77, which CTest counts as skipped, with the reason when weston is
# missing or cannot start (COMMAND itself skips where Qt has no Wayland
# platform plugin).
size=$1
shift
width=${size%x*}
height=${size#*x}
. "$(cd "$(dirname "$0")" && pwd)/serverstart.sh"

command -v weston >/dev/null 2>&1 || skip "weston is not installed (Debian package weston)"

runtime=$(mktemp -d) || skip "no temporary directory"
chmod 700 "$runtime"
compositor=
cleanup() {
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-test \
    --width="$width" --height="$height" --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
wait_for "$compositor" "$runtime/weston.log" "weston did not start" test -S "$runtime/wayland-test"

echo "Wayland compositor $runtime/wayland-test, $size, weston"
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland \
    "$@"
status=$?
cleanup
trap - EXIT
exit $status
