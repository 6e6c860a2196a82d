// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form and the printed page are laid out in DejaVu Sans, which every
// Debian desktop has and Windows has not. Where the build carries the font
// (the Windows build), it is given to Qt here before the first text is laid
// out; elsewhere the system's font is used and this does nothing. Safe to
// call often: the font is added once per run.
void useBundledFonts();
