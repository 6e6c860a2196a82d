# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by xserver.sh and wayland.sh: how a display server of the tests'
# own is waited for, and how its absence is told to CTest.

# skip REASON...: exits 77, which CTest counts as skipped, with the reason.
skip() {
    echo "SKIP: $*"
    exit 77
}

# wait_for PID LOG WHAT COMMAND...: waits up to 10 s until COMMAND succeeds,
# skipping with WHAT and the log when the process PID ends or time runs out.
wait_for() {
    pid=$1 log=$2 what=$3
    shift 3
    tries=0
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 100 ]; then
            cat "$log"
            skip "$what"
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
}
