/*
 * Cuts protocol text into lines, either from a whole string or from a device read piece by piece.
 * The raw reader keeps the LF, as the decoder needs it to tell whether a CR belongs to the line
 * end. The caller's byte budget runs on from line to line.
 */
#include "storage/textlines.h"

#include "platform/cp1250.h"

#include <QFileDevice>

#include <algorithm>

namespace {

QStringView withoutLineEnd(QStringView line, bool endedByLf) {
    if (endedByLf && line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

QStringList splitLines(const QString &text) {
    QStringList result;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            result.append(QStringView(text).mid(start).toString());
            break;
        }
        result.append(withoutLineEnd(QStringView(text).mid(start, lf - start), true).toString());
        start = lf + 1;
    }
    return result;
}

std::optional<QByteArray> readLineWithin(QIODevice &device, qint64 &budget) {
    // Read in pieces: asking Qt for a line of the whole budget at once would
    // allocate the whole budget for every line.
    constexpr qint64 Piece = 4096;
    QByteArray line;
    while (!device.atEnd() && !line.endsWith('\n')) {
        if (budget <= 0)
            return std::nullopt;
        // One byte over the budget is asked for, so that too long a line shows: with 5 left,
        // "abcd\n" leaves 0 and passes, "abcdef\n" gives 6 bytes, leaves -1 and is refused.
        const QByteArray piece = device.readLine(std::min(Piece, budget + 1));
        const auto *file = qobject_cast<const QFileDevice *>(&device);
        // An empty piece before the end would otherwise keep the loop going for ever.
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
    const bool endedByLf = raw.endsWith('\n');
    if (endedByLf)
        raw.chop(1);
    return withoutLineEnd(cp1250::decode(raw), endedByLf).toString();
}
