#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt 6.4.2 for 64-bit Windows with Debian's MinGW-w64, once, into PREFIX:
# qtbase (Widgets, Print Support, Concurrent, Test; the windows and offscreen
# platform plugins), Qt SVG and Qt Charts. Protokol's Windows build and its
# tests under Wine link against it.
#
#   packaging/windows/build-qt.sh PREFIX [SOURCES]
#
# The sources come from Debian's source packages, fetched by apt's ordinary
# client with a configuration of this script's own (its own sources list and
# lists under the work folder; the system's apt sources are not touched), so
# apt checks them against Debian's signed release files. Where Debian's
# archive serves no tarball of a module, SOURCES is searched for Qt's own
# qt<module>-everywhere-src-6.4.2.tar.xz.
#
# The mark `.protokol-qt-complete` appears in PREFIX only once everything is
# installed: a build that fails or is stopped leaves no Qt that `make windows`
# would take for whole.
set -euo pipefail

prefix=${1:?usage: build-qt.sh PREFIX [SOURCES]}
sources=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
version=6.4.2

[ -e "$prefix/.protokol-qt-complete" ] && { echo "Qt for Windows is already in $prefix"; exit 0; }
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
work=$prefix.work
# Qt is installed straight into PREFIX (its CMake files name where they are);
# the mark of a whole build is written last, and a PREFIX without it is
# built anew.
rm -rf "$prefix"
mkdir -p "$work"

# apt's client with a configuration of our own: deb-src lines for Debian 12
# only, lists and downloads kept in the work folder.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_get() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    -o APT::Sandbox::User=root "$@"
}
apt_get -q update

# Unpacks the source of one Qt module into $work/src/<module>; prints its folder.
unpack() {
  local package=$1 module=$2 dir=$work/src/$2
  if [ ! -e "$dir/.unpacked" ]; then
    rm -rf "$dir" "$work/download-$module"
    mkdir -p "$dir" "$work/download-$module"
    local tarball
    if (cd "$work/download-$module" && apt_get -q source --download-only "$package" >&2); then
      tarball=$(ls "$work/download-$module"/*.orig.tar.*)
    elif [ -n "$sources" ] && [ -e "$sources/$module-everywhere-src-$version.tar.xz" ]; then
      echo "Debian's archive has no source of $package here; taking $sources/$module-everywhere-src-$version.tar.xz" >&2
      tarball=$sources/$module-everywhere-src-$version.tar.xz
    else
      echo "No source of $package: Debian's archive served none, and no" \
           "$module-everywhere-src-$version.tar.xz in '${sources:-(no SOURCES folder given)}'" >&2
      exit 1
    fi
    tar -xf "$tarball" -C "$dir" --strip-components=1
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Qt's own toolchain file, which Protokol's build is configured with, loads
# this one by its absolute path: a copy inside PREFIX outlives the checkout.
mkdir -p "$prefix"
toolchain=$prefix/mingw64.cmake
cp "$here/mingw64.cmake" "$toolchain"
start=$(date +%s)

base=$(unpack qt6-base qtbase)
mkdir -p "$work/build-qtbase"
(cd "$work/build-qtbase" && "$base/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
  -release -shared -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-icu -no-openssl -no-zstd -no-feature-sql -no-feature-network \
  -no-feature-xml -no-feature-tabletevent \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
cmake --build "$work/build-qtbase" -j"$jobs"
cmake --install "$work/build-qtbase"

# The modules build against the Qt just installed, with its own toolchain file.
for module in qtsvg:qt6-svg qtcharts:qt6-charts; do
  name=${module%%:*}
  dir=$(unpack "${module##*:}" "$name")
  cmake -S "$dir" -B "$work/build-$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build "$work/build-$name" -j"$jobs"
  cmake --install "$work/build-$name"
done

# The MinGW runtime DLLs the programs need beside them.
cxx=x86_64-w64-mingw32-g++-posix
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  found=$($cxx -print-file-name=$dll)
  [ -f "$found" ] || found=$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" | head -n 1)
  [ -f "$found" ] || { echo "$dll not found for $cxx" >&2; exit 1; }
  cp "$found" "$prefix/bin/"
done

echo "Qt $version for Windows (MinGW-w64, posix threads), built $(date -u +%F) in $(( ($(date +%s) - start) / 60 )) min" \
  >"$prefix/.protokol-qt-complete"
rm -rf "$work"
echo "Qt for Windows is in $prefix"
