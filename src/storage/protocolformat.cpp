// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocolformat.h"

#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/textint.h"
#include "platform/textlines.h"
#include "platform/visibletext.h"

#include <QDir>

namespace protocolfile {

namespace {

constexpr QChar Separator = u';';

QString refusedName(const QString &name, const QString &reason) {
    return QStringLiteral("Protokol nelze uložit: název souboru „%1“ %2.")
        .arg(visibleText(name), reason);
}

// How a refused value is named in the message, so the user finds it on the
// form: a header field by the caption beside it, a cell by its day (or the
// result row) and its column caption.
QString headerFieldName(int field, const HeaderLabels &labels) {
    if (field < ProtocolHeader::Observer1)
        return QStringLiteral("pole „%1“").arg(labels.captions[field].trimmed());
    return QStringLiteral("pole „pozorovatel č.%1“").arg(field - ProtocolHeader::Observer1 + 1);
}

QString labelName(const QString &label) {
    return QStringLiteral("popisek „%1“").arg(label.trimmed());
}

QString cellName(int column, int row) {
    const QString caption = ColumnCaptions[column];
    if (row < GridModel::FirstDayRow)
        return QStringLiteral("buňka záhlaví tabulky ve sloupci „%1“").arg(caption);
    if (row <= GridModel::LastDayRow) {
        return QStringLiteral("buňka dne %1 ve sloupci „%2“")
            .arg(row - GridModel::FirstDayRow + 1)
            .arg(caption);
    }
    if (row == GridModel::SumRow)
        return QStringLiteral("buňka řádku „Suma“ ve sloupci „%1“").arg(caption);
    if (row == GridModel::AverageRow)
        return QStringLiteral("buňka řádku „Prům.“ ve sloupci „%1“").arg(caption);
    return QStringLiteral("buňka oddělovacího řádku ve sloupci „%1“").arg(caption);
}

// A ";" would end the field early and move every later field of its line; a
// line break would split the line; a character without a byte in
// Windows-1250 could only be written as a substitute. None of them comes back
// as it was, so the save is refused before anything is written.
void checkValue(const QString &value, const QString &where) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == Separator) {
            throw ProtokolError(
                QStringLiteral("Protokol nelze uložit: %1 obsahuje znak „;“, který v souboru "
                               "odděluje pole.")
                    .arg(where));
        }
        if (c == u'\n' || c == u'\r') {
            throw ProtokolError(
                QStringLiteral("Protokol nelze uložit: %1 obsahuje konec řádku.").arg(where));
        }
        if (!cp1250::canEncode(c)) {
            throw ProtokolError(QStringLiteral("Protokol nelze uložit: %1 obsahuje znak „%2“, "
                                               "který nelze zapsat v kódování Windows-1250.")
                                    .arg(where, cp1250::characterAt(value, i)));
        }
    }
}

// A file with a line longer than any reader takes could not be reopened.
// The message names the line's longest value, the one to shorten.
void checkLineLength(const QString &text, int line, const ProtocolHeader &header,
                     const HeaderLabels &labels, const GridModel &grid) {
    if (text.size() <= MaxLineBytes)
        return;
    const int row = rowOfLine(line);
    const int field = headerFieldOfLine(line);
    qsizetype longest = -1;
    QString name;
    const auto consider = [&](const QString &value, const QString &valueName) {
        if (value.size() > longest) {
            longest = value.size();
            name = valueName;
        }
    };
    if (row < GridModel::RowCount) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            consider(grid.text(column, row), cellName(column, row));
    }
    if (HeaderLabels::hasLabel(field))
        consider(labels.captions[field], labelName(labels.captions[field]));
    if (field < ProtocolHeader::FieldCount)
        consider(header.values[field], headerFieldName(field, labels));
    throw ProtokolError(QStringLiteral("Protokol nelze uložit: řádek %1 souboru by byl delší než "
                                       "%2 znaků; nejdelší je na něm %3.")
                            .arg(line)
                            .arg(MaxLineBytes)
                            .arg(name));
}

// The caption in the label field of header field f's line.
QString labelText(int field, const HeaderLabels &labels) {
    if (HeaderLabels::hasLabel(field))
        return labels.captions[field];
    if (field == ProtocolHeader::Observer1)
        return QStringLiteral("Pozorovatelé:");
    return QString();
}

QString lineText(int line, const ProtocolHeader &header, const HeaderLabels &labels,
                 const GridModel &grid) {
    QString text;
    // The cells, fields cellField(0) to cellField(16). Row 36 does not exist;
    // the model reads it as empty cells.
    for (int column = 0; column < GridModel::ColumnCount; ++column) {
        text += grid.text(column, rowOfLine(line));
        text += Separator;
    }
    if (line > HeaderLineCount)
        return text;
    // GapField, LabelField and, where the line has a header field,
    // HeaderValueField.
    const int field = headerFieldOfLine(line);
    text += Separator;
    text += labelText(field, labels);
    text += Separator;
    if (field < ProtocolHeader::FieldCount) {
        text += header.values[field];
        text += Separator;
    }
    return text;
}

} // namespace

void checkPlainFileName(const QString &name) {
    if (name.isEmpty())
        throw ProtokolError(QStringLiteral("Protokol nelze uložit: název souboru je prázdný."));
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) {
        throw ProtokolError(refusedName(name, QStringLiteral("neoznačuje soubor, ale složku")));
    }
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\') {
            throw ProtokolError(refusedName(
                name, QStringLiteral("obsahuje znak „%1“, který odděluje složky").arg(c)));
        }
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0)) {
            throw ProtokolError(
                refusedName(name, QStringLiteral("obsahuje řídicí znak (kód %1)")
                                      .arg(QStringLiteral("U+%1")
                                               .arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'))
                                               .toUpper())));
        }
    }
}

QString protocolName(const ProtocolHeader &header) {
    const int month = textToInt(header[ProtocolHeader::Month]);
    return header[ProtocolHeader::Year] + formatTwoDigits(month) + u'_' +
           header[ProtocolHeader::StationNumber];
}

QString fileName(const ProtocolHeader &header) {
    const QString name = protocolName(header) + QStringLiteral(".csv");
    checkPlainFileName(name);
    return name;
}

QString documentTitle(const ProtocolHeader &header) {
    return QStringLiteral("Protokol ") + protocolName(header);
}

QStringList lines(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid) {
    QStringList result;
    result.reserve(LineCount);
    for (int line = 1; line <= LineCount; ++line)
        result.append(lineText(line, header, labels, grid));
    return result;
}

void checkValues(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid) {
    // In file order, so the message names the first value the user would
    // find going through the file from the top.
    const QStringList fileLines = lines(header, labels, grid);
    for (int line = 1; line <= LineCount; ++line) {
        const int row = rowOfLine(line);
        if (row < GridModel::RowCount) {
            for (int column = 0; column < GridModel::ColumnCount; ++column)
                checkValue(grid.text(column, row), cellName(column, row));
        }
        const int field = headerFieldOfLine(line);
        if (HeaderLabels::hasLabel(field))
            checkValue(labels.captions[field], labelName(labels.captions[field]));
        if (field < ProtocolHeader::FieldCount)
            checkValue(header.values[field], headerFieldName(field, labels));
        // Every character checked above is one byte in the file.
        checkLineLength(fileLines[line - 1], line, header, labels, grid);
    }
}

QByteArray encodeLines(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += cp1250::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

Prepared prepare(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid) {
    Prepared prepared;
    prepared.fileName = fileName(header);
    checkValues(header, labels, grid);
    prepared.bytes = encodeLines(lines(header, labels, grid));
    return prepared;
}

Prepared prepare(const ProtocolSheet &sheet) {
    return prepare(sheet.header(), ProtocolSheet::labels(), sheet.grid());
}

QString filePath(const QString &directory, const QString &fileName) {
    return QDir(directory).filePath(fileName);
}

} // namespace protocolfile
