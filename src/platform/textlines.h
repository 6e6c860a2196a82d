#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// The most any reader of the program takes from a file. A protocol is a few
// kilobytes, a station list not much more; anything much larger is neither,
// and reading it whole could exhaust the memory of the machine.
inline constexpr qint64 MaxInputFileBytes = 16 * 1024 * 1024;

// Lines of a text file as every reader of the program sees them (protocols,
// the start-up header, the station list): a line ends at LF, and a CR right
// before the LF belongs to the line end. Text after the last LF is a last
// line of its own; a file ending in LF has no empty line after it. At most
// maxLines lines are taken. Text is QString or QByteArray.
template <typename Text>
QList<Text> splitLines(const Text &text,
                       qsizetype maxLines = std::numeric_limits<qsizetype>::max()) {
    using Unit = typename Text::value_type;
    QList<Text> lines;
    qsizetype start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        const qsizetype lineFeed = text.indexOf(Unit(u'\n'), start);
        if (lineFeed < 0) {
            // The last line has no line end; a CR there is part of the text.
            lines.append(text.mid(start));
            break;
        }
        qsizetype end = lineFeed;
        if (end > start && text.at(end - 1) == Unit(u'\r'))
            --end;
        lines.append(text.mid(start, end - start));
        start = lineFeed + 1;
    }
    return lines;
}

// Reads one line, its LF included, taking its length off the budget. Nothing
// when the line would go over the budget or the device reports an error.
std::optional<QByteArray> readLineWithin(QIODevice &device, qint64 &budget);

// One raw line as read up to and including its LF (or up to the end of the
// file), decoded from Windows-1250 with its line end taken off.
QString decodeLine(QByteArrayView raw);
