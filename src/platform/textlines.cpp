// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textlines.h"

#include <QFileDevice>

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

std::optional<QByteArray> readProtocolLine(QIODevice &device) {
    // The text, a CR and the LF of a line at the bound; a byte more is read
    // only to fail.
    qint64 budget = MaxLineBytes + 2;
    std::optional<QByteArray> line = readLineWithin(device, budget);
    if (line && firstOverlongLine(*line, 1))
        return std::nullopt;
    return line;
}

std::optional<QByteArray> readLineWithin(QIODevice &device, qint64 &budget) {
    // Read in pieces: asking Qt for a line of the whole budget at once would
    // allocate the whole budget for every line.
    constexpr qint64 Piece = 4096;
    QByteArray line;
    while (!device.atEnd() && !line.endsWith('\n')) {
        if (budget <= 0)
            return std::nullopt;
        const QByteArray piece = device.readLine(std::min(Piece, budget + 1));
        const auto *file = qobject_cast<const QFileDevice *>(&device);
        if ((file && file->error() != QFileDevice::NoError) || piece.isEmpty())
            return std::nullopt;
        budget -= piece.size();
        if (budget < 0)
            return std::nullopt;
        line += piece;
    }
    return line;
}

std::optional<QByteArray> readRestWithin(QIODevice &device, qint64 budget) {
    constexpr qint64 Piece = 64 * 1024;
    QByteArray rest;
    while (!device.atEnd()) {
        const QByteArray piece = device.read(Piece);
        const auto *file = qobject_cast<const QFileDevice *>(&device);
        if ((file && file->error() != QFileDevice::NoError) || piece.isEmpty())
            return std::nullopt;
        rest += piece;
        if (rest.size() > budget)
            return std::nullopt;
    }
    return rest;
}

QString decodeLine(QByteArrayView raw, TextEncoding encoding) {
    const QList<QByteArray> line = splitLines(raw.toByteArray(), 1);
    return line.isEmpty() ? QString() : decodeText(line.constFirst(), encoding);
}
