// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textlines.h"

#include <algorithm>

std::optional<int> firstOverlongLine(QByteArrayView bytes, int maxLines) {
    // The LF of a line within the bound is among its first MaxLineBytes + 2
    // bytes: its text, then a CR.
    constexpr qsizetype Window = MaxLineBytes + 2;
    qsizetype start = 0;
    for (int line = 1; line <= maxLines && start < bytes.size(); ++line) {
        const QByteArrayView rest = bytes.sliced(start);
        const qsizetype lineFeed = rest.first(std::min(rest.size(), Window)).indexOf('\n');
        if (lineFeed < 0) {
            // No LF in the window: the line is the rest of the file, or it
            // goes on past the window; only the last line's CR is text.
            if (rest.size() > MaxLineBytes)
                return line;
            return std::nullopt;
        }
        const bool crBefore = lineFeed > 0 && rest.at(lineFeed - 1) == '\r';
        if (lineFeed - (crBefore ? 1 : 0) > MaxLineBytes)
            return line;
        start += lineFeed + 1;
    }
    return std::nullopt;
}
