// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1250, the code page of every file the program reads and writes,
// converted by a table of our own: Qt offers the code page only where it is
// built with ICU, which its Windows builds are not. Nothing is ever written as
// a substitute character: a text is either encoded exactly or refused.
namespace cp1250 {

// Whether the character has a byte of its own in Windows-1250. A lone
// surrogate half never has.
bool canEncode(QChar c);
bool canEncode(QStringView text);

// The index of the first character of the text that has no byte, or -1.
qsizetype firstUnencodable(QStringView text);

// The character at index i as the user would see it: a surrogate pair is
// taken whole.
QString characterAt(QStringView text, qsizetype i);

// Text to bytes, one byte per character. Throws ProtokolError naming the
// first character that has no byte.
QByteArray encode(QStringView text);

// Bytes to text; every byte has a character.
QString decode(QByteArrayView bytes);

} // namespace cp1250
