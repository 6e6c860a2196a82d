#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

// The most any reader of the program takes from a file. A protocol is a few
// kilobytes, a station list not much more; anything much larger is neither,
// and reading it whole could exhaust the memory of the machine.
inline constexpr qint64 MaxInputFileBytes = 16 * 1024 * 1024;

// Lines of a protocol file as both readers see them: a line ends at LF, and a
// CR right before the LF belongs to the line end. Text after the last LF is a
// last line of its own; a file ending in LF has no empty line after it.
QStringList splitLines(const QString &text);

// Reads one line, its LF included, taking its length off the budget. Nothing
// when the line would go over the budget or the device reports an error.
std::optional<QByteArray> readLineWithin(QIODevice &device, qint64 &budget);

// One raw line as read up to and including its LF (or up to the end of the
// file), decoded from Windows-1250 with its line end taken off.
QString decodeLine(QByteArrayView raw);
