// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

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

// The lines of a text as every reader of the program takes them (protocols,
// the start-up header, the station list, the international number): a line
// ends at LF, and a CR right before the LF belongs to the line end. Text
// after the last LF is a last line of its own, a CR there being text; a text
// ending in LF has no empty line after it. The cursor hands the lines out one
// by one as views into the text, which must outlive them; nothing is copied.
// LineCursor reads bytes; the same rule over decoded text is
// BasicLineCursor<QStringView>.
template <typename View> class BasicLineCursor {
public:
    explicit BasicLineCursor(View text) : m_text(text) {}

    // Whether every line has been taken.
    bool atEnd() const { return m_start >= m_text.size(); }

    // The next line without its line end, the cursor moved past both; at the
    // end an empty line where the text ends.
    View next() {
        const qsizetype start = m_start;
        const qsizetype found = lineFeed(start, m_text.size() - start);
        m_start = found < 0 ? m_text.size() : found + 1;
        return m_text.sliced(start, lineEnd(start, found) - start);
    }

    // The same for a line of at most maxUnits units, its line end not
    // counted; nothing for a longer one, the cursor then left where it was.
    // Its line end is looked for in no more than its first maxUnits + 2
    // units (the text, a CR, the LF), so a line of any length costs no more
    // than that.
    std::optional<View> nextWithin(qsizetype maxUnits) {
        const qsizetype start = m_start;
        const qsizetype found = lineFeed(start, std::min(m_text.size() - start, maxUnits + 2));
        // Without a LF in the window the line is the rest of the text, or it
        // goes on past the window.
        const qsizetype end = lineEnd(start, found);
        if (end - start > maxUnits)
            return std::nullopt;
        m_start = found < 0 ? m_text.size() : found + 1;
        return m_text.sliced(start, end - start);
    }

private:
    // Where the first LF among the `window` units from `from` is; -1 where
    // there is none.
    qsizetype lineFeed(qsizetype from, qsizetype window) const {
        if (window <= 0)
            return -1;
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            const void *found = std::memchr(m_text.data() + from, '\n', size_t(window));
            return found ? static_cast<const char *>(found) - m_text.data() : -1;
        } else {
            return m_text.first(from + window).indexOf(u'\n', from);
        }
    }

    // Where the text of the line from `start` ends, its LF at `found` (-1
    // for none: the line is the rest of the text, a CR there being text).
    qsizetype lineEnd(qsizetype start, qsizetype found) const {
        if (found < 0)
            return m_text.size();
        return found > start && m_text[found - 1] == u'\r' ? found - 1 : found;
    }

    View m_text;
    qsizetype m_start = 0;
};

using LineCursor = BasicLineCursor<QByteArrayView>;

// The lines of a text by the cursor's rule, copied, at most maxLines of them.
QList<QByteArray> splitLines(QByteArrayView text,
                             qsizetype maxLines = std::numeric_limits<qsizetype>::max());
QStringList splitLines(QStringView text,
                       qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// The number (1 on) of the first of the first maxLines lines, by the rule
// above, that is longer than MaxLineBytes; nothing when none is. Only line
// ends are looked for, and in no more than MaxLineBytes + 2 bytes of each
// line: a longer line is refused without the rest of it being looked at, and
// nothing is copied.
std::optional<int> firstOverlongLine(QByteArrayView bytes, int maxLines);
