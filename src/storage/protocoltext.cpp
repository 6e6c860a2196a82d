// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocoltext.h"

#include "platform/textlines.h"
#include "platform/visibletext.h"
#include "protocol/gridmodel.h"

#include <algorithm>

namespace {

const QString &captionRow() {
    static const QString row = [] {
        QString captions;
        for (const QString &caption : ColumnCaptions)
            captions += caption + u';';
        return captions;
    }();
    return row;
}

bool beginsWithCaptionRow(QByteArrayView text, TextEncoding encoding) {
    return decodeText(text, encoding).startsWith(captionRow());
}

// The caption row as a protocol saved in UTF-8 begins, byte for byte.
bool beginsWithUtf8CaptionRow(QByteArrayView text) {
    static const QByteArray utf8CaptionRow = captionRow().toUtf8();
    return text.startsWith(utf8CaptionRow);
}

// As much of a line as a message quotes around a byte: a line may be
// 32,767 bytes long.
constexpr qsizetype QuotedBefore = 40;
constexpr qsizetype QuotedAfter = 20;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Why a text that begins as a protocol saved in UTF-8 (its caption row in
// UTF-8, after a byte order mark or without one) is none: a byte that is no
// UTF-8, which made the whole file Windows-1250 to the encoding rule. A
// Windows-1250 file cannot begin so: its caption row has "Č" and "á" as the
// single bytes 0xC8 and 0xE1, which UTF-8 never has before "." and "m".
std::optional<QString> brokenUtf8(QByteArrayView text) {
    const qsizetype body = text.startsWith(Utf8ByteOrderMark) ? Utf8ByteOrderMark.size() : 0;
    if (!beginsWithUtf8CaptionRow(text.sliced(body)))
        return std::nullopt;
    const std::optional<qsizetype> at = firstInvalidUtf8(text);
    if (!at)
        return std::nullopt;
    // The line by the line rule of every reader: it ends at LF, a CR
    // before the LF belonging to the line end.
    const qsizetype lineStart = std::max(body, text.first(*at).lastIndexOf('\n') + 1);
    qsizetype lineEnd = text.indexOf('\n', *at);
    if (lineEnd < 0)
        lineEnd = text.size();
    if (lineEnd > *at + 1 && text[lineEnd - 1] == '\r')
        --lineEnd;
    const qsizetype lineNumber = text.first(*at).count('\n') + 1;
    // Cut between characters, never inside one.
    qsizetype from = std::max(lineStart, *at - QuotedBefore);
    while (from > lineStart && isContinuation(text[from]))
        --from;
    qsizetype to = std::min(lineEnd, *at + 1 + QuotedAfter);
    while (to < lineEnd && isContinuation(text[to]))
        ++to;
    const QString quoted = (from > lineStart ? QStringLiteral("…") : QString()) +
                           visibleLine(text.sliced(from, to - from), TextEncoding::Utf8) +
                           (to < lineEnd ? QStringLiteral("…") : QString());
    return QStringLiteral("soubor je uložen v kódování UTF-8, ale řádek %1 má bajt \\x%2, "
                          "který v UTF-8 nic neznamená: „%3“.")
        .arg(lineNumber)
        .arg(static_cast<unsigned char>(text[*at]), 2, 16, QLatin1Char('0'))
        .arg(quoted);
}

} // namespace

QByteArrayView firstLineOf(QByteArrayView text) {
    return LineCursor(text).next();
}

std::optional<QString> notAProtocol(QByteArrayView text, TextEncoding encoding) {
    const QByteArrayView line = firstLineOf(text);
    // A first line longer than any protocol's is refused by the readers for
    // its length; whether it is a protocol's is seen at its start.
    const QByteArrayView start = line.first(std::min(line.size(), MaxLineBytes));
    if (!beginsWithCaptionRow(start, encoding)) {
        if (encoding == TextEncoding::Windows1250) {
            if (std::optional<QString> fault = brokenUtf8(text))
                return fault;
        }
        return QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky "
                              "„Den;U;T;…“.");
    }
    // Lines ended by CR alone, as old Macs and some of their programs end
    // them, make the whole file one line to every reader: the header would
    // come back as fragments of it and the month as nothing.
    if (line.contains('\r')) {
        return QStringLiteral("není to protokol: jeho řádky končí jen znakem CR (jako na starých "
                              "počítačích Mac), ne CR LF ani LF.");
    }
    return std::nullopt;
}

bool beginsAsProtocol(QByteArrayView bytes) {
    if (bytes.startsWith(Utf8ByteOrderMark))
        bytes = bytes.sliced(Utf8ByteOrderMark.size());
    // A line is judged on its own encoding, as the start of a file is all
    // there may be of it.
    if (firstOverlongLine(bytes, 1))
        return false;
    const QByteArrayView first = firstLineOf(bytes);
    // A protocol saved in UTF-8 with a byte that is none is still one.
    return beginsWithCaptionRow(first, textEncodingOf(first)) || beginsWithUtf8CaptionRow(first);
}
