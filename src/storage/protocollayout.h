// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QString>

// Where every value of a protocol stands in its file: the one layout that the
// save writes (protocolformat) and every reader takes apart (the codec,
// "Oprava", the start-up header, the overview).
//
// The file is 37 lines of ";"-ended fields, lines and fields numbered from 1
// as the codec numbers them (ParsedProtocol). Line n carries grid row n - 1,
// the cell of grid column c (0 to 16) in field c + 1; line 37 is a row the
// grid does not have, written empty. Lines 1 to 21 go on after the cells with
// an empty field 18 and one header item: line n that of header field n - 1
// (ProtocolHeader::Field), its label's caption in field 19 ("Pozorovatelé:"
// for the first observer, nothing for the others) and its value in field 20.
// Line 21 has no header field: it ends with its field 19, empty.
namespace protocolfile {

inline constexpr int LineCount = 37;
// Lines 1 to this one go on with a header item.
inline constexpr int HeaderLineCount = 21;

// The fields of a header line after its cells.
inline constexpr int GapField = 18;
inline constexpr int LabelField = 19;
inline constexpr int HeaderValueField = 20;

// A place in the file: a line and a field of it, both from 1.
struct FilePlace {
    int line = 0;
    int field = 0;
};

// The line of grid row r (0 to 35), and the row of line n (1 to 37; the row
// of line 37 is one past the grid's).
constexpr int lineOfRow(int row) {
    return row + 1;
}
constexpr int rowOfLine(int line) {
    return line - 1;
}
// The field of the cell of grid column c (0 to 16).
constexpr int cellField(int column) {
    return column + 1;
}
// The line of day d (1 to 31) of the month: the line of its grid row.
constexpr int dayLine(int day) {
    return lineOfRow(GridModel::FirstDayRow + day - 1);
}
// The header field whose item line n (1 to HeaderLineCount) carries:
// ProtocolHeader::FieldCount, none, for line 21. And the line of a header
// field.
constexpr int headerFieldOfLine(int line) {
    return line - 1;
}
constexpr int lineOfHeaderField(int field) {
    return field + 1;
}

// The value of header field f (ProtocolHeader::Field), and the cell of grid
// column c on day d.
constexpr FilePlace headerPlace(int field) {
    return {lineOfHeaderField(field), HeaderValueField};
}
constexpr FilePlace cellPlace(int column, int day) {
    return {dayLine(day), cellField(column)};
}

// The lines that hold the header's values, 1 to 20: as much of a file as the
// start-up header needs.
inline constexpr int HeaderValueLineCount = lineOfHeaderField(ProtocolHeader::FieldCount - 1);

static_assert(cellField(GridModel::ColumnCount - 1) + 1 == GapField);
static_assert(GapField + 1 == LabelField && LabelField + 1 == HeaderValueField);
static_assert(lineOfRow(GridModel::RowCount) == LineCount);
static_assert(headerFieldOfLine(HeaderLineCount) == ProtocolHeader::FieldCount);

// The start-up's own reading of a header value, not field 20 of the codec:
// the decoded line has the text up to and including its first ";" taken off
// the front 19 times (once for each field before the value), then the first
// ";" left taken out. A line without ";" stays whole. For a line that ends
// with its field 20, as every line a save writes does, the two agree; text
// after that field stays, and a line of fewer fields gives what follows its
// last ";".
QString restoredHeaderValue(QString line);

} // namespace protocolfile
