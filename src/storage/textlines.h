#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Lines of a protocol file as both readers see them: a line ends at LF, and a
// CR right before the LF belongs to the line end. Text after the last LF is a
// last line of its own; a file ending in LF has no empty line after it.
QStringList splitLines(const QString &text);

// One raw line as read up to and including its LF (or up to the end of the
// file), decoded from Windows-1250 with its line end taken off.
QString decodeLine(QByteArrayView raw);
