// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/error.h"
#include "platform/readfile.h"
#include "platform/textencoding.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/protocolcodec.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// What "Oprava" puts back into the form.
struct CorrectionData {
    static constexpr int DayColumnCount = GridModel::ColumnCount - 1;

    // The header values (protocolfile::headerPlace).
    ProtocolHeader header;
    // The length of the month read, 28 to 31.
    int daysInMonth = 0;
    // Columns 1 to 16 of days 1 to daysInMonth (protocolfile::cellPlace).
    // Days beyond the month's length stay empty.
    std::array<std::array<QString, DayColumnCount>, 31> days;
    // The encoding the file was read in: Windows-1250, as the program saves,
    // unless the file is UTF-8 (textEncodingOf).
    TextEncoding encoding = TextEncoding::Windows1250;

    // The cell of column 1 to 16 of day 1 to 31; empty outside.
    const QString &cell(int column, int day) const;
};

// The "Oprava" record of a parsed protocol: nothing when its month and year
// are good (protocolMonth), with the record filled; otherwise why not.
std::optional<QString> correctionData(const ParsedProtocol &protocol, CorrectionData &data);

// The file to correct is not there (or is a directory). Its text is the
// message the form shows in a plain box, not an error.
class MissingFileError : public ProtokolError {
public:
    MissingFileError() : ProtokolError(QStringLiteral("Soubor neexistuje")) {}
};

// Why a protocol file gave nothing: the file could not be read (fileFailure
// says how), or its bytes are no protocol. The reason is in Czech and ended
// by a full stop; a message puts it after the file's name.
struct ProtocolRefusal {
    std::optional<ReadFailure> fileFailure;
    QString reason;
};

// "Soubor „<file name>“ nelze načíst: <reason>".
QString unreadableProtocolMessage(const QString &path, const QString &reason);

// The one reader of protocol files: "Oprava", the start-up header and the
// overview read through it. It reads a file with readRegularFile (at most
// MaxInputFileBytes) and takes it apart with the codec (ParsedProtocol); one
// reader keeps its buffer from file to file, so reading many costs no
// allocation for each.
class ProtocolReader {
public:
    ProtocolReader() = default;
    // The parsed protocol points into the reader's own bytes.
    ProtocolReader(const ProtocolReader &) = delete;
    ProtocolReader &operator=(const ProtocolReader &) = delete;

    // Reads the whole file and parses its 40 lines. Nothing when it is a
    // protocol, which parsed() then shows; otherwise why not.
    std::optional<ProtocolRefusal> load(const QString &path);

    // Reads no more of the file than its first lineCount lines need
    // (protocolPrefixBytes), unless only the whole file tells its encoding,
    // and parses those lines. A huge or hostile file costs no more than the
    // prefix. Nothing when those lines are a protocol's.
    std::optional<ProtocolRefusal> loadStart(const QString &path, int lineCount);

    // The protocol loaded last; no lines after a refusal.
    const ParsedProtocol &parsed() const { return m_parsed; }
    // The bytes read last, as they were in the file.
    QByteArrayView bytes() const { return m_bytes; }

    // For "Oprava": the record of the file at the path. The whole file is
    // read and checked before anything is returned, so a failure leaves the
    // form as it was. Throws MissingFileError when no file is at the path (or
    // a directory); otherwise ProtokolError with unreadableProtocolMessage:
    // the file cannot be read, is no protocol (notAProtocol, protocoltext.h),
    // has a line longer than MaxLineBytes (textlines.h) among its 40, or a
    // month that is no whole number from 1 to 12 or a year no whole number.
    CorrectionData read(const QString &path);
    // The same for the file's bytes already read; the path only names the
    // file in messages.
    CorrectionData parse(const QByteArray &bytes, const QString &path);

private:
    std::optional<ProtocolRefusal> parseBytes(int lineCount);

    QByteArray m_bytes;
    ParsedProtocol m_parsed;
};

// Puts the day rows into the grid: empties column 0 of rows 2 to 33 and
// columns 1 to 16 of rows 2 to 35, numbers days 1 to daysInMonth and fills
// their cells. Captions and the texts "Suma" and "Prům." stay.
void loadDayRows(GridModel &grid, const CorrectionData &data);
