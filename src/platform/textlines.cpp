#include "platform/textlines.h"

#include "platform/cp1250.h"

#include <QFileDevice>

#include <algorithm>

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

QString decodeLine(QByteArrayView raw) {
    const QList<QByteArray> line = splitLines(raw.toByteArray(), 1);
    return line.isEmpty() ? QString() : cp1250::decode(line.constFirst());
}
