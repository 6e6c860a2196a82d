// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"
#include "platform/textlines.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Whether a file is a protocol at all, and the encoding its text is read in:
// one rule for every reader ("Oprava", the start-up header, the overview, and
// the guard that keeps the overview's table off a protocol). The format has
// no mark of its own, but the first line of every protocol begins with the
// grid's caption row, "Den;U;T;...;Poznámka;", and holds no CR: the line ends
// in CR LF or LF, and no value may hold a line end. Any other ".csv" file (a
// bank statement, an export) would fill the sheet with fields of its own.

// Why a file whose text (its bytes after a byte order mark, see textBody)
// begins with `text` is no protocol, in Czech and ended by a full stop;
// nothing when it is one. Only its first line is looked at, and of that only
// as much is decoded as a protocol's line may hold. A text read as
// Windows-1250 whose first line is the caption row in UTF-8 is a protocol
// saved in UTF-8 with a byte that is none: the reason then names the line
// and the byte (the first such in `text`).
std::optional<QString> notAProtocol(QByteArrayView text, TextEncoding encoding);

// Whether bytes begin as a protocol: the first line of their text (after a
// UTF-8 byte order mark) begins with the caption row, in Windows-1250 or
// UTF-8 (a UTF-8 line with a byte that is no UTF-8 too), whether or not its
// line ends or its encoding let a reader take it. What a file that
// is no protocol may be replaced by asks this rather than notAProtocol: a
// protocol with lines ended by CR alone is still somebody's protocol. False
// when that line is longer than any protocol's. The bytes need be no more
// than the file's first ProtocolStartBytes.
bool beginsAsProtocol(QByteArrayView bytes);

// As much of a file's start as it takes to see its first line whole: a byte
// order mark, a line at the bound, its CR and LF.
inline constexpr qsizetype ProtocolStartBytes = 3 + MaxLineBytes + 2;

// The first line of a text by the line rule of every reader (textlines.h),
// its line end taken off.
QByteArrayView firstLineOf(QByteArrayView text);
