// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocolcodec.h"

#include "platform/readfile.h"
#include "platform/textint.h"
#include "platform/visibletext.h"
#include "storage/protocoltext.h"

#include <cstring>

namespace {

QString overlongLine(int line) {
    return QStringLiteral("řádek %1 je delší než %2 znaků, to není protokol.")
        .arg(line)
        .arg(MaxLineBytes);
}

} // namespace

std::optional<QString> ParsedProtocol::parse(QByteArrayView bytes, int lineCount) {
    m_lineCount = 0;
    m_encoding = textEncodingOf(bytes);
    m_text = textBody(bytes, m_encoding);
    if (bytes.isEmpty())
        return emptyFileReason();
    // A file of another kind would fill the sheet with fields of its own.
    if (std::optional<QString> reason = notAProtocol(m_text, m_encoding))
        return reason;
    lineCount = std::clamp(lineCount, 1, LineCount);
    // Refused before anything is taken apart: a line longer than any
    // protocol's would cost a window far more than its bytes.
    if (const std::optional<int> line = firstOverlongLine(m_text, lineCount))
        return overlongLine(*line);

    const char *const text = m_text.data();
    LineCursor lines(m_text);
    while (m_lineCount < lineCount && !lines.atEnd()) {
        const QByteArrayView line = lines.next();
        const qsizetype start = line.data() - text;
        const qsizetype end = start + line.size();
        // Every line taken is within MaxLineBytes: its places fit 32 bits.
        const int l = m_lineCount++;
        m_lines[l] = {std::int32_t(start), std::int32_t(end - start)};
        Span *fields = &m_fields[l * FieldCount];
        int count = 0;
        qsizetype fieldStart = start;
        while (count < FieldCount) {
            const void *semicolon = std::memchr(text + fieldStart, ';', size_t(end - fieldStart));
            if (!semicolon)
                break;
            const qsizetype at = static_cast<const char *>(semicolon) - text;
            fields[count++] = {std::int32_t(fieldStart), std::int32_t(at - fieldStart)};
            fieldStart = at + 1;
        }
        m_fieldCounts[l] = std::int8_t(count);
    }
    return std::nullopt;
}

QByteArrayView ParsedProtocol::rawLine(int line) const {
    if (line < 1 || line > m_lineCount)
        return {};
    const Span span = m_lines[line - 1];
    return m_text.sliced(span.start, span.size);
}

QString ParsedProtocol::line(int line) const {
    return decodeText(rawLine(line), m_encoding);
}

QByteArrayView ParsedProtocol::rawField(int field, int line) const {
    if (line < 1 || line > m_lineCount || field < 1 || field > m_fieldCounts[line - 1])
        return {};
    const Span span = m_fields[(line - 1) * FieldCount + field - 1];
    return m_text.sliced(span.start, span.size);
}

QString ParsedProtocol::field(int field, int line) const {
    return decodeText(rawField(field, line), m_encoding);
}

bool prefixTellsEncoding(QByteArrayView prefix) {
    QByteArrayView text = prefix;
    if (text.startsWith(Utf8ByteOrderMark))
        text = text.sliced(Utf8ByteOrderMark.size());
    if (firstOverlongLine(text, 1))
        return true;
    // The first line with the mark, as the whole file would be judged.
    const QByteArrayView first = firstLineOf(text);
    const QByteArrayView head = prefix.first(first.data() + first.size() - prefix.data());
    return textEncodingOf(head) != TextEncoding::Utf8;
}

std::optional<QString> protocolMonth(const ParsedProtocol &protocol, int &month, int &year) {
    using protocolfile::headerPlace;
    // The month decides how many day rows a month has; one outside 1 to 12
    // has no length, and a file giving one is not taken at all rather than
    // half.
    const protocolfile::FilePlace monthPlace = headerPlace(ProtocolHeader::Month);
    if (!tryTextToInt(protocol.asciiField(monthPlace), month) || month < 1 || month > 12) {
        return QStringLiteral("měsíc „%1“ není celé číslo od 1 do 12.")
            .arg(visibleText(protocol.field(monthPlace)));
    }
    const protocolfile::FilePlace yearPlace = headerPlace(ProtocolHeader::Year);
    if (!tryTextToInt(protocol.asciiField(yearPlace), year))
        return QStringLiteral("rok „%1“ není celé číslo.")
            .arg(visibleText(protocol.field(yearPlace)));
    return std::nullopt;
}
