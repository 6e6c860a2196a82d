#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian package of a build (cpack, into a scratch folder) and has
# lintian check it: any error or warning fails. Informational tags are
# listed; README.md says which ones stay and why. Exits 77 (a skip for CTest)
# with the reason when lintian or what cpack needs for a package is missing.
#   packaging/check-lintian.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: check-lintian.sh BUILD_DIR}" && pwd)

skip() {
    echo "SKIP: $*"
    exit 77
}

command -v lintian >/dev/null 2>&1 || skip "lintian is not installed (Debian: lintian)"
command -v dpkg-shlibdeps >/dev/null 2>&1 ||
    skip "dpkg-shlibdeps is not installed (Debian: dpkg-dev), cpack needs it for the package"
command -v file >/dev/null 2>&1 ||
    skip "file is not installed (Debian: file), cpack needs it for the package"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/protokol-lintian.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
}
deb=$(find "$scratch" -maxdepth 1 -name 'protokol_*.deb')
[ -n "$deb" ] || {
    cat "$scratch/cpack.log"
    echo "FAIL: cpack made no protokol_*.deb"
    exit 1
}
echo "Package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends

# Errors and warnings fail; the informational tags are shown, not counted.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"
echo "OK: lintian reports no error and no warning"
