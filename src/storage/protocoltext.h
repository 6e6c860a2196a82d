// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"

#include <QByteArrayView>
#include <QIODevice>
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
// as much is decoded as a protocol's line may hold.
std::optional<QString> notAProtocol(QByteArrayView text, TextEncoding encoding);

// A protocol on a device: the encoding of its text, and where the text
// begins (after a UTF-8 byte order mark).
struct ProtocolStart {
    TextEncoding encoding = TextEncoding::Windows1250;
    qint64 textOffset = 0;
};

// Reads an open device from its start as far as it takes to tell whether it
// holds a protocol: its first line, and only when that line could be UTF-8
// the rest as well, since only the whole file tells its encoding (up to
// MaxInputFileBytes, the most any reader takes). Nothing when it is no
// protocol, when its first line is longer than MaxLineBytes (both in
// textlines.h) or when it cannot be read (a file's error() then says why).
// The device is left wherever reading stopped.
std::optional<ProtocolStart> protocolStart(QIODevice &device);

// Whether an open device begins as a protocol: its first line (after a UTF-8
// byte order mark) begins with the caption row, in Windows-1250 or UTF-8,
// whether or not its line ends let a reader take it. What a file that is no
// protocol may be replaced by asks this rather than notAProtocol: a protocol
// with lines ended by CR alone is still somebody's protocol. False when that
// line cannot be read (a file's error() then says why) or is longer than any
// protocol's.
bool beginsAsProtocol(QIODevice &device);
