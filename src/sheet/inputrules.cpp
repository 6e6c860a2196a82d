// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/inputrules.h"

#include "platform/visibletext.h"
#include "protocol/gridmodel.h"

#include <algorithm>

bool inputrules::gridTakes(int column, char16_t c) {
    if (column >= GridModel::RemarkColumn)
        return true;
    // Judges one character alone, without seeing the cell's text, so number syntax is not checked
    // here.
    return c < 32 || c == 127 || c == u'.' || (c >= u'0' && c <= u'9');
}

std::optional<QString> inputrules::cellTextRefusal(int column, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r')
            return QStringLiteral("buňka nemůže obsahovat konec řádku");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("řídicí znak %1 nelze do buňky napsat")
                .arg(visibleText(text.mid(i, 1)));
        if (gridTakes(column, u))
            continue;
        if (u == u' ')
            return QStringLiteral("nepovolená mezera, jen čísla a tečka");
        // A character beyond the first plane is quoted whole.
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        return QStringLiteral("nepovolený znak „%1“, jen čísla a tečka")
            .arg(text.mid(i, length).toString());
    }
    return std::nullopt;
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
