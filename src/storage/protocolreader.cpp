// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocolreader.h"

#include "platform/filefailure.h"
#include "platform/textlines.h"
#include "protocol/calendar.h"
#include "storage/protocoltext.h"

#include <QFileInfo>

namespace {

ProtocolRefusal fileRefusal(const ReadError &error) {
    return ProtocolRefusal{error.cause, error.text()};
}

} // namespace

QString unreadableProtocolMessage(const QString &path, const QString &reason) {
    return cannotLoadFile(QFileInfo(path).fileName(), reason);
}

const QString &CorrectionData::cell(int column, int day) const {
    static const QString none;
    if (column < 1 || column > DayColumnCount || day < 1 || day > static_cast<int>(days.size()))
        return none;
    return days[day - 1][column - 1];
}

std::optional<QString> correctionData(const ParsedProtocol &protocol, CorrectionData &data) {
    int month = 0;
    int year = 0;
    if (std::optional<QString> reason = protocolMonth(protocol, month, year))
        return reason;
    data.encoding = protocol.encoding();
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
        data.header.values[f] = protocol.field(protocolfile::headerPlace(f));
    data.daysInMonth = daysInMonth(month, year);
    for (int day = 1; day <= data.daysInMonth; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column)
            data.days[day - 1][column - 1] = protocol.field(protocolfile::cellPlace(column, day));
    }
    return std::nullopt;
}

std::optional<ProtocolRefusal> ProtocolReader::parseBytes(int lineCount) {
    if (std::optional<QString> reason = m_parsed.parse(m_bytes, lineCount))
        return ProtocolRefusal{std::nullopt, *reason};
    return std::nullopt;
}

std::optional<ProtocolRefusal> ProtocolReader::load(const QString &path) {
    if (const std::optional<ReadError> error = readRegularFile(path, MaxInputFileBytes, m_bytes)) {
        m_parsed.parse(QByteArrayView(), 1);
        return fileRefusal(*error);
    }
    return parseBytes(ParsedProtocol::LineCount);
}

std::optional<ProtocolRefusal> ProtocolReader::loadStart(const QString &path, int lineCount) {
    // First the first line alone: a file that is no protocol, or whose first
    // line is longer than any protocol's, is passed over after a few
    // kilobytes, however large it is.
    bool complete = false;
    std::optional<ReadError> error =
        readRegularFile(path, ProtocolStartBytes, m_bytes, ReadExtent::Prefix, &complete);
    if (!error && !complete) {
        // The first line's verdict holds for the whole file: a first line
        // that could be UTF-8 cannot begin with the caption row in
        // Windows-1250, whose "Č." is no UTF-8.
        if (std::optional<ProtocolRefusal> refusal = parseBytes(1))
            return refusal;
        error = readRegularFile(path, protocolPrefixBytes(lineCount), m_bytes, ReadExtent::Prefix,
                                &complete);
        // Only the whole file tells whether a first line that could be UTF-8
        // is: a real protocol is a few kilobytes, all of it in the prefix.
        if (!error && !complete && !prefixTellsEncoding(m_bytes))
            error = readRegularFile(path, MaxInputFileBytes, m_bytes);
    }
    if (error) {
        m_parsed.parse(QByteArrayView(), 1);
        return fileRefusal(*error);
    }
    return parseBytes(lineCount);
}

CorrectionData ProtocolReader::read(const QString &path) {
    if (const std::optional<ProtocolRefusal> refusal = load(path)) {
        if (refusal->fileFailure == ReadFailure::Missing ||
            refusal->fileFailure == ReadFailure::Directory)
            throw MissingFileError();
        throw ProtokolError(unreadableProtocolMessage(path, refusal->reason));
    }
    CorrectionData data;
    if (const std::optional<QString> reason = correctionData(m_parsed, data))
        throw ProtokolError(unreadableProtocolMessage(path, *reason));
    return data;
}

CorrectionData ProtocolReader::parse(const QByteArray &bytes, const QString &path) {
    m_bytes = bytes;
    if (const std::optional<ProtocolRefusal> refusal = parseBytes(ParsedProtocol::LineCount))
        throw ProtokolError(unreadableProtocolMessage(path, refusal->reason));
    CorrectionData data;
    if (const std::optional<QString> reason = correctionData(m_parsed, data))
        throw ProtokolError(unreadableProtocolMessage(path, *reason));
    return data;
}

void loadDayRows(GridModel &grid, const CorrectionData &data) {
    grid.setDaysInMonth(data.daysInMonth);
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
