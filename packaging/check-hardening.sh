#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that a built program carries the hardening Debian builds with, as far
# as the program shows it: a position-independent executable, relocations
# made read-only and bound at start (RELRO and BIND_NOW), and the stack
# protector. Fortified C library calls (_FORTIFY_SOURCE) show only where the
# program itself calls such a function, and it makes those calls through Qt;
# lintian says the same with its informational hardening-no-fortify-functions.
# Exits 77 (a skip for CTest) when readelf is not installed.
#   packaging/check-hardening.sh PROGRAM
set -eu
program=${1:?usage: check-hardening.sh PROGRAM}

if ! command -v readelf >/dev/null 2>&1; then
    echo "SKIP: readelf is not installed (Debian: binutils)"
    exit 77
fi

failed=0
check() {
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failed=1
    fi
}

headers=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")

# A shell function, not "sh -c": the dynamic symbols of a program this size
# are longer than one argument of a new process may be.
shows() {
    printf '%s\n' "$1" | grep -Eq "$2"
}

check "position-independent executable" shows "$headers" "Type: *DYN"
check "read-only relocations (GNU_RELRO)" shows "$segments" "GNU_RELRO"
check "bound at start (BIND_NOW)" shows "$dynamic" "\(BIND_NOW\)|\(FLAGS_1\).* NOW"
check "stack protector (__stack_chk_fail)" shows "$symbols" "__stack_chk_fail"
exit $failed
