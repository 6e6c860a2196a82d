// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textlines.h"

namespace {

QByteArray copied(QByteArrayView line) {
    return line.toByteArray();
}

QString copied(QStringView line) {
    return line.toString();
}

template <typename Lines, typename View> Lines linesOf(View text, qsizetype maxLines) {
    Lines lines;
    BasicLineCursor<View> cursor(text);
    while (!cursor.atEnd() && lines.size() < maxLines)
        lines.append(copied(cursor.next()));
    return lines;
}

} // namespace

QList<QByteArray> splitLines(QByteArrayView text, qsizetype maxLines) {
    return linesOf<QList<QByteArray>>(text, maxLines);
}

QStringList splitLines(QStringView text, qsizetype maxLines) {
    return linesOf<QStringList>(text, maxLines);
}

std::optional<int> firstOverlongLine(QByteArrayView bytes, int maxLines) {
    LineCursor lines(bytes);
    for (int line = 1; line <= maxLines && !lines.atEnd(); ++line) {
        if (!lines.nextWithin(MaxLineBytes))
            return line;
    }
    return std::nullopt;
}
