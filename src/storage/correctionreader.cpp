// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/correctionreader.h"

#include "platform/savefile.h"
#include "platform/textint.h"
#include "platform/textlines.h"
#include "protocol/calendar.h"
#include "storage/protocoltext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int MonthLine = 5;
constexpr int YearLine = 6;
constexpr int HeaderValueField = 20;

QString unreadableFile(const QString &path, const QString &reason) {
    return QStringLiteral("Soubor „%1“ nelze načíst: %2").arg(QFileInfo(path).fileName(), reason);
}

QString overlongLine(int line) {
    return QStringLiteral("řádek %1 je delší než %2 znaků, to není protokol.")
        .arg(line)
        .arg(MaxLineBytes);
}

QByteArray readWholeFile(const QString &path) {
    // Opening a named pipe would wait for a writer that may never come, and a
    // device can be read without end: only a regular file is read.
    if (!QFileInfo(path).isFile())
        throw ProtokolError(unreadableFile(path, QStringLiteral("není to obyčejný soubor.")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProtokolError(unreadableFile(path, file.errorString()));
    QByteArray bytes;
    if (file.size() <= MaxInputFileBytes) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw ProtokolError(unreadableFile(path, file.errorString()));
    }
    // Checked again after reading: the file may have grown meanwhile.
    if (file.size() > MaxInputFileBytes || bytes.size() > MaxInputFileBytes) {
        throw ProtokolError(
            unreadableFile(path, QStringLiteral("soubor je větší než %1 MiB, to není protokol.")
                                     .arg(MaxInputFileBytes / (1024 * 1024))));
    }
    return bytes;
}

} // namespace

QStringList splitFields(const QString &line) {
    // Every field ends with ";": what follows the last one is no field.
    QStringList fields = line.split(u';');
    fields.removeLast();
    return fields;
}

void FieldTable::clear() {
    for (QString &f : m_fields)
        f.clear();
}

void FieldTable::load(QByteArrayView bytes, TextEncoding encoding) {
    clear();
    // The line rule of every reader (textlines.h) and the field rule of
    // splitFields, on the bytes: ";", CR and LF are single bytes in
    // Windows-1250 that no other character shares, and in UTF-8 no byte of
    // another character is below 0x80.
    qsizetype start = 0;
    for (int l = 0; l < LineCount && start < bytes.size(); ++l) {
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
        if (lineFeed >= 0 && end > start && bytes.at(end - 1) == '\r')
            --end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        qsizetype fieldStart = 0;
        for (int f = 0; f < FieldCount; ++f) {
            const qsizetype semicolon = line.indexOf(';', fieldStart);
            if (semicolon < 0)
                break;
            m_fields[l * FieldCount + f] =
                decodeText(line.sliced(fieldStart, semicolon - fieldStart), encoding);
            fieldStart = semicolon + 1;
        }
        if (lineFeed < 0)
            break;
        start = lineFeed + 1;
    }
}

const QString &FieldTable::field(int field, int line) const {
    static const QString none;
    if (field < 1 || field > FieldCount || line < 1 || line > LineCount)
        return none;
    return m_fields[(line - 1) * FieldCount + (field - 1)];
}

const QString &CorrectionData::cell(int column, int day) const {
    static const QString none;
    if (column < 1 || column > DayColumnCount || day < 1 || day > static_cast<int>(days.size()))
        return none;
    return days[day - 1][column - 1];
}

CorrectionData CorrectionReader::read(const QString &path) {
    if (!fileExists(path))
        throw MissingFileError();
    return parse(readWholeFile(path), path);
}

CorrectionData CorrectionReader::parse(const QByteArray &bytes, const QString &path) {
    const TextEncoding encoding = textEncodingOf(bytes);
    const QByteArrayView text = textBody(bytes, encoding);
    // A file of another kind would fill the sheet with fields of its own, or
    // be refused for a month it never had.
    if (const std::optional<QString> reason = notAProtocol(text, encoding)) {
        m_table.clear();
        throw ProtokolError(unreadableFile(path, *reason));
    }
    // Refused before any field is decoded: a line longer than any protocol's
    // would cost the window far more than its bytes.
    if (const std::optional<int> line = firstOverlongLine(text, FieldTable::LineCount)) {
        m_table.clear();
        throw ProtokolError(unreadableFile(path, overlongLine(*line)));
    }
    m_table.load(text, encoding);

    CorrectionData data;
    data.encoding = encoding;
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
        data.header.values[f] = m_table.field(HeaderValueField, f + 1);

    // The month decides how many day rows are taken; a month outside 1 to 12
    // has no length, and a file giving one is not taken at all rather than
    // loaded half.
    const QString &monthText = m_table.field(HeaderValueField, MonthLine);
    const std::optional<int> month = monthNumber(monthText);
    if (!month) {
        throw ProtokolError(unreadableFile(
            path, QStringLiteral("měsíc „%1“ není celé číslo od 1 do 12.").arg(monthText)));
    }
    const QString &yearText = m_table.field(HeaderValueField, YearLine);
    int year = 0;
    if (!tryTextToInt(yearText, year)) {
        throw ProtokolError(
            unreadableFile(path, QStringLiteral("rok „%1“ není celé číslo.").arg(yearText)));
    }
    data.daysInMonth = daysInMonth(*month, year);

    for (int day = 1; day <= data.daysInMonth; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column)
            data.days[day - 1][column - 1] = m_table.field(column + 1, day + 2);
    }
    return data;
}

void loadDayRows(GridModel &grid, const CorrectionData &data) {
    numberDays(grid, data.daysInMonth);
    grid.setText(0, GridModel::SeparatorRow, QString());
    for (int row = GridModel::FirstDayRow; row <= GridModel::AverageRow; ++row) {
        for (int column = 1; column < GridModel::ColumnCount; ++column)
            grid.setText(column, row, QString());
    }
    for (int day = 1; day <= data.daysInMonth; ++day) {
        const int row = GridModel::FirstDayRow + day - 1;
        for (int column = 1; column < GridModel::ColumnCount; ++column)
            grid.setText(column, row, data.cell(column, day));
    }
}
