// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"
#include "platform/textlines.h"
#include "storage/protocollayout.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A protocol file's bytes taken apart once: the encoding of its text, its
// lines and the fields of each, with the bounds every reader keeps. Nothing
// is decoded or copied here; the views of a protocol ("Oprava"'s record, the
// start-up header, the overview's row) decode only what they show, finding
// it by the file's layout (protocollayout.h).
//
// The rules, each in one place:
// - the encoding: Windows-1250 unless the bytes are UTF-8 beyond ASCII
//   (textEncodingOf), a UTF-8 byte order mark then being no text;
// - a protocol at all: its first line begins with the grid's caption row and
//   its lines do not end in CR alone (notAProtocol, protocoltext.h);
// - a line ends at LF, a CR right before the LF belonging to the line end
//   (textlines.h); no line taken may be longer than MaxLineBytes;
// - field f (1 on) of a line is the text between its (f - 1)-th and f-th
//   ";"; text after a line's last ";" is no field;
// - only 40 lines and 22 fields have a place: the rest is never looked at.
class ParsedProtocol {
public:
    static constexpr int FieldCount = 22;
    static constexpr int LineCount = 40;
    static_assert(LineCount >= protocolfile::LineCount &&
                  FieldCount >= protocolfile::HeaderValueField);

    // Takes the bytes apart, looking at no more than their first lineCount
    // lines (1 to LineCount); the bytes must outlive the parse. Nothing when
    // they are a protocol; otherwise why not, in Czech and ended by a full
    // stop. After a refusal the protocol has no lines.
    std::optional<QString> parse(QByteArrayView bytes, int lineCount = LineCount);
    // Bytes that end with the call would leave the protocol pointing nowhere.
    std::optional<QString> parse(QByteArray &&bytes, int lineCount = LineCount) = delete;

    TextEncoding encoding() const { return m_encoding; }
    // Lines taken, 0 to the lineCount parsed.
    int lineCount() const { return m_lineCount; }

    // Line l (1 on) without its line end, as bytes and decoded; empty
    // beyond the lines taken.
    QByteArrayView rawLine(int line) const;
    QString line(int line) const;

    // Field f of line l, as bytes and decoded; empty where the line has no
    // such field. Raw fields are ASCII where it matters: ";" and the digits
    // of a number are single bytes in both encodings that no other
    // character's bytes share.
    QByteArrayView rawField(int field, int line) const;
    QLatin1StringView asciiField(int field, int line) const {
        const QByteArrayView raw = rawField(field, line);
        return QLatin1StringView(raw.data(), raw.size());
    }
    QString field(int field, int line) const;
    // The same at a place of the layout.
    QByteArrayView rawField(protocolfile::FilePlace place) const {
        return rawField(place.field, place.line);
    }
    QLatin1StringView asciiField(protocolfile::FilePlace place) const {
        return asciiField(place.field, place.line);
    }
    QString field(protocolfile::FilePlace place) const { return field(place.field, place.line); }
    // The fields line l has, up to FieldCount; 0 beyond the lines taken.
    int fieldCount(int line) const {
        return line < 1 || line > m_lineCount ? 0 : m_fieldCounts[line - 1];
    }

private:
    struct Span {
        std::int32_t start = 0;
        std::int32_t size = 0;
    };
    QByteArrayView m_text;
    TextEncoding m_encoding = TextEncoding::Windows1250;
    int m_lineCount = 0;
    std::array<Span, LineCount> m_lines{};
    std::array<std::int8_t, LineCount> m_fieldCounts{};
    std::array<Span, LineCount * FieldCount> m_fields{};
};

// A reader that takes only the first lines of a file (the start-up header)
// reads this much of it: a byte order mark and lineCount lines at the bound
// with their CR and LF. Every line within the bound is then whole in it, and
// one beyond it is seen to be.
constexpr qsizetype protocolPrefixBytes(int lineCount) {
    return 3 + qsizetype(lineCount) * (MaxLineBytes + 2);
}

// Whether the first bytes of a file, not all of it, tell the encoding of its
// text: they do unless its first line could be UTF-8, which only the whole
// file can confirm. A first line longer than any protocol's tells enough: the
// file is refused whatever its encoding.
bool prefixTellsEncoding(QByteArrayView prefix);

// The month and year of a parsed protocol (their header values):
// nothing when the month is a whole number from 1 to 12 and the year a whole
// number; otherwise why the file is refused, in Czech, naming the text.
std::optional<QString> protocolMonth(const ParsedProtocol &protocol, int &month, int &year);
