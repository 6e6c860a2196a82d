// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The encodings a text file of the program is read in. Windows-1250 is the
// program's own: every file it writes is in it, and a file is read in it
// unless its bytes say plainly that they are UTF-8, as a spreadsheet may save
// a protocol.
enum class TextEncoding { Windows1250, Utf8 };

// What some programs, spreadsheets among them, put before UTF-8 text.
inline constexpr QByteArrayView Utf8ByteOrderMark("\xEF\xBB\xBF");

// UTF-8 when the bytes are valid UTF-8 and hold at least one byte beyond
// ASCII (a UTF-8 byte order mark at their start counts); Windows-1250
// otherwise, pure ASCII included, which reads the same either way. Czech text
// in Windows-1250 is practically never valid UTF-8: a letter's byte from 0xC0
// on would have to be followed by bytes from 0x80 to 0xBF, and a protocol's
// caption row alone ("Č.Poz.", 0xC8 and a full stop) is not.
TextEncoding textEncodingOf(QByteArrayView bytes);

// The bytes without the UTF-8 byte order mark they begin with, when they are
// read as UTF-8; in Windows-1250 those three bytes are letters like any other.
QByteArrayView textBody(QByteArrayView bytes, TextEncoding encoding);

// Bytes to text in the encoding. Every byte of Windows-1250 has a character;
// bytes of UTF-8 are expected to be valid (textEncodingOf).
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// The length of the valid UTF-8 sequence the bytes begin with (1 for an
// ASCII byte), 0 when their first byte begins none: a continuation byte, a
// byte UTF-8 never uses, a sequence cut short, an overlong form or a
// surrogate half.
qsizetype utf8SequenceLength(QByteArrayView bytes);

// Where the first byte is that is not part of valid UTF-8; nothing when all
// the bytes are valid UTF-8.
std::optional<qsizetype> firstInvalidUtf8(QByteArrayView bytes);
