// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/error.h"
#include "platform/textencoding.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

// The texts of a protocol file by field f (1 to 22) and line l (1 to 40).
// Field f of a line is the text between its (f - 1)-th and f-th ";"; text
// after a line's last ";" is not a field. Lines beyond 40 and fields beyond 22
// have no place and are left out.
class FieldTable {
public:
    static constexpr int FieldCount = 22;
    static constexpr int LineCount = 40;

    // Empties the table, then fills it from a file's text (its bytes after
    // any byte order mark) in the encoding given. Emptying first means a
    // short file never shows what a longer one read earlier left behind.
    // Only the fields that have a place are decoded, and reading stops after
    // line 40, so any file costs little more memory than its bytes.
    void load(QByteArrayView text, TextEncoding encoding = TextEncoding::Windows1250);
    void clear();

    // Empty outside the table.
    const QString &field(int field, int line) const;

private:
    std::array<QString, FieldCount * LineCount> m_fields;
};

// What "Oprava" puts back into the form.
struct CorrectionData {
    static constexpr int DayColumnCount = GridModel::ColumnCount - 1;

    // Field 20 of lines 1 to 20.
    ProtocolHeader header;
    // The length of the month read, 28 to 31.
    int daysInMonth = 0;
    // Columns 1 to 16 of days 1 to daysInMonth: field c + 1 of line d + 2.
    // Days beyond the month's length stay empty.
    std::array<std::array<QString, DayColumnCount>, 31> days;
    // The encoding the file was read in: Windows-1250, as the program saves,
    // unless the file is UTF-8 (textEncodingOf).
    TextEncoding encoding = TextEncoding::Windows1250;

    // The cell of column 1 to 16 of day 1 to 31; empty outside.
    const QString &cell(int column, int day) const;
};

// The file to correct is not there (or is a directory). Its text is the
// message the form shows in a plain box, not an error.
class MissingFileError : public ProtokolError {
public:
    MissingFileError() : ProtokolError(QStringLiteral("Soubor neexistuje")) {}
};

// Reads a protocol file back for correction. The whole file is read and
// checked before anything is returned, so a failure leaves the form as it was.
class CorrectionReader {
public:
    // Throws MissingFileError when no file is at the path; ProtokolError with
    // the system's error text when it cannot be read; ProtokolError saying
    // why when the file is no protocol (notAProtocol, protocoltext.h);
    // ProtokolError naming the line when one of the 40 lines read is longer
    // than MaxLineBytes (textlines.h); ProtokolError naming the text when the
    // month is not a whole number from 1 to 12 or the year not a whole
    // number. A file is read in the encoding textEncodingOf gives.
    CorrectionData read(const QString &path);
    // The same for the file's bytes already read; the path only names the
    // file in messages.
    CorrectionData parse(const QByteArray &bytes, const QString &path);

    // The table of the last read (empty before the first, and after a file
    // refused as no protocol or for a line too long).
    const FieldTable &fieldTable() const { return m_table; }

private:
    FieldTable m_table;
};

// The values of a ";"-ended line the way the correction reader splits it;
// text after the last ";" is dropped.
QStringList splitFields(const QString &line);

// Puts the day rows into the grid: empties column 0 of rows 2 to 33 and
// columns 1 to 16 of rows 2 to 35, numbers days 1 to daysInMonth and fills
// their cells. Captions and the texts "Suma" and "Prům." stay.
void loadDayRows(GridModel &grid, const CorrectionData &data);
