#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from the SVG. The PNGs are kept in the repository so
# that a build needs no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert -w "$size" -h "$size" cz.protokol.Protokol.svg -o "$size/cz.protokol.Protokol.png"
done
# The Windows icon (the program file, its shortcuts, the installer): the same
# PNGs in one .ico, as Windows Vista and later read it (needs python3).
python3 - 16 24 32 48 64 128 256 <<'PY'
import struct, sys
sizes = [int(s) for s in sys.argv[1:]]
images = [open(f"{s}/cz.protokol.Protokol.png", "rb").read() for s in sizes]
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, png in zip(sizes, images):
    side = 0 if size >= 256 else size
    out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open("cz.protokol.Protokol.ico", "wb").write(out + b"".join(images))
PY
