#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a fresh scratch root, fails unless exactly the program,
# its desktop entry, its icons, its metainfo, its manual pages, its licence and
# its changelog arrive there (nothing of the tests or benchmarks), then checks
# them: the desktop entry and the metainfo are valid, the desktop entry names
# the windows' class, the manual pages format without a warning and describe
# every option of --help, the licence is the GPL and the changelog's newest
# entry is the program's version.
# Exits 77 (a skip for CTest) when a validator is not installed.
#   packaging/check-install.sh BUILD_DIR
set -eu
build=${1:?usage: check-install.sh BUILD_DIR}
id=cz.protokol.Protokol

scratch=$(mktemp -d "${TMPDIR:-/tmp}/protokol-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
unset DESTDIR
cmake --install "$build" --prefix "$root" >/dev/null

{
    echo bin/protokol
    echo share/applications/$id.desktop
    echo share/icons/hicolor/scalable/apps/$id.svg
    for size in 16 24 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x$size/apps/$id.png
    done
    echo share/metainfo/$id.metainfo.xml
    echo share/man/man1/protokol.1.gz
    echo share/man/en/man1/protokol.1.gz
    echo share/doc/protokol/copyright
    echo share/doc/protokol/changelog.gz
} | LC_ALL=C sort >"$scratch/expected"

echo "Installed:"
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) | tee "$scratch/found"
if ! diff -u "$scratch/expected" "$scratch/found"; then
    echo "FAIL: not the expected files (- missing, + not expected)"
    exit 1
fi
if [ ! -x "$root/bin/protokol" ]; then
    echo "FAIL: bin/protokol is not executable"
    exit 1
fi

fail() {
    echo "FAIL: $*"
    exit 1
}

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream man:man-db; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "SKIP: ${tool%%:*} is not installed (Debian: ${tool#*:})"
        exit 77
    fi
done
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

# "Protokol 1.0.0": the program's name, which Qt gives X11 as the class of
# its windows, and its version.
version_line=$("$root/bin/protokol" --version) || fail "protokol --version failed"
name=${version_line%% *}
version=${version_line#* }

# Docks and task bars match the window to its menu entry by the window's
# class (tests/desktop looks at a real window's).
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$wm_class" = "$name" ] ||
    fail "StartupWMClass is \"$wm_class\", the window's class is \"$name\""

# The manual pages: groff finds nothing to warn about, whatis finds the
# name, and every option --help names is described.
options=$("$root/bin/protokol" --help | grep -o -- '--*[a-z][a-z]*' | sort -u)
[ -n "$options" ] || fail "protokol --help names no option"
for page in share/man/man1/protokol.1.gz share/man/en/man1/protokol.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    lexgrog "$root/$page" | grep -q ': "protokol - ' || fail "$page: whatis cannot find its name"
    gzip -dc "$root/$page" | grep -q "^\\.TH PROTOKOL 1 .*\"Protokol $version\"" ||
        fail "$page does not give the version $version"
    for option in $options; do
        gzip -dc "$root/$page" | sed 's/\\-/-/g' | grep -q -- "$option" ||
            fail "$page does not describe $option"
    done
done

# The licence: Debian's machine-readable copyright file with the GPL, version
# 3 or later, as the metainfo says; the changelog begins with this version.
copyright="$root/share/doc/protokol/copyright"
head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in Debian's machine-readable format"
grep -A 2 -x 'Files: \*' "$copyright" | grep -qx 'License: GPL-3.0-or-later' ||
    fail "copyright does not license the program under GPL-3.0-or-later"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo does not name GPL-3.0-or-later"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo has no release $version"
gzip -t "$root/share/doc/protokol/changelog.gz" || fail "changelog.gz is not a gzip file"
first=$(gzip -dc "$root/share/doc/protokol/changelog.gz" | head -n 1)
[ "$first" = "protokol ($version) unstable; urgency=medium" ] ||
    fail "the changelog begins with \"$first\", not with version $version"
echo "OK"
