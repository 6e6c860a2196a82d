#!/bin/sh
# Installs a build into a fresh scratch root, fails unless exactly the program,
# its desktop entry, its icons and its metainfo arrive there (nothing of the
# tests or benchmarks), then validates the desktop entry and the metainfo.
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

for tool in desktop-file-validate appstreamcli; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian: desktop-file-utils, appstream)"
        exit 77
    fi
done
desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
echo "OK"
