// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// The most any reader of the program takes from a file. A protocol is a few
// kilobytes, a station list not much more; anything much larger is neither,
// and reading it whole could exhaust the memory of the machine.
inline constexpr qint64 MaxInputFileBytes = 16 * 1024 * 1024;

// The longest line, its line end not counted, that a protocol may hold: a
// reader refuses a file with a longer one among the lines it takes, and a save
// refuses to write one. Real lines are a few hundred bytes; the bound lies far
// above them. It is the length of a plain Qt edit box (32,767 characters, and
// one byte of Windows-1250 is one character), so every value a file can give
// would fit even a box left at Qt's default whole. It also keeps the window's
// part small: each character a header box shows costs some 20 bytes of
// laid-out text, and a file whose every line is this long takes about 24 MiB
// and a quarter of a second into the window; at twice the bound it takes
// twice that. Under the 16 MiB cap alone, one value took over a gigabyte and
// several seconds.
inline constexpr qsizetype MaxLineBytes = 32767;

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

// The number (1 on) of the first of the first maxLines lines, by the rule
// above, that is longer than MaxLineBytes; nothing when none is. Only line
// ends are looked for, and in no more than MaxLineBytes + 2 bytes of each
// line: a longer line is refused without the rest of it being looked at, and
// nothing is copied.
std::optional<int> firstOverlongLine(QByteArrayView bytes, int maxLines);
