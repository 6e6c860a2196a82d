// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the form does with typed characters and wheel steps, as plain rules
// that need no window.
namespace inputrules {

// The box for a character that a number column refuses.
inline const QString NotANumber = QStringLiteral("Nepovolený znak !!!!!  Jen čísla.");

// Whether a character typed into the grid reaches the cell: the remark
// column (16) takes any; the number columns take digits and ".". Control
// characters (Escape, Backspace, the clipboard's Ctrl keys) are keys, not
// typing, and always pass.
bool gridTakes(int column, char16_t character);

// Why a cell cannot hold the text as typing would leave it there, in words
// for the user; nothing when it can. Each character must pass gridTakes, and
// no control character is typing: Tab and Return end the cell, the others
// are keys. No cell has a length limit.
std::optional<QString> cellTextRefusal(int column, QStringView text);

// The box for a "," or ";" typed into the address or contact field; nothing
// for any other character, which passes.
std::optional<QString> separatorRefusal(char16_t character);

// The form's scroll position after one wheel step, from position p in a
// content of height range: 100 pixels, or what is left to either end.
int scrolledDown(int position, int range);
int scrolledUp(int position);

} // namespace inputrules
