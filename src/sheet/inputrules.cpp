// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/inputrules.h"

#include "protocol/gridmodel.h"

#include <algorithm>

bool inputrules::gridTakes(int column, char16_t c) {
    if (column >= GridModel::RemarkColumn)
        return true;
    // Judges one character alone, without seeing the cell's text, so number syntax is not checked
    // here.
    return c < 32 || c == 127 || c == u'.' || (c >= u'0' && c <= u'9');
}

std::optional<QString> inputrules::separatorRefusal(char16_t c) {
    const QString refused = QStringLiteral("Nepovolený znak  ");
    if (c == u',')
        return refused + QStringLiteral("čárka");
    if (c == u';')
        return refused + QStringLiteral("středník");
    return std::nullopt;
}

int inputrules::scrolledDown(int position, int range) {
    // Keeps the remainder below positive; with range 0, position 0 stays.
    if (position >= range - 1)
        return position;
    // With range 250, 200 moves by the remaining 50 to 250.
    return position + std::min(100, range - position);
}

int inputrules::scrolledUp(int position) {
    // From 30 it subtracts 30, stopping at 0.
    return position - std::min(100, position);
}
