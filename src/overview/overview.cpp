// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/overview.h"

#include "platform/error.h"
#include "platform/textint.h"
#include "platform/textlines.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "protocol/stationnumber.h"
#include "storage/correctionreader.h"
#include "storage/lastheader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Day d is grid row d + 1 and line d + 2 of the file; the cell of grid column
// c is field c + 1 of its line.
constexpr int DayCount = GridModel::LastDayRow - GridModel::FirstDayRow + 1;
constexpr int HourColumn = 1;

int dayLine(int day) {
    return day + 2;
}
int cellField(int column) {
    return column + 1;
}

QString unreadableFolder(const QString &folder, const QString &reason) {
    return QStringLiteral("Složku „%1“ nelze přečíst: %2")
        .arg(QDir::toNativeSeparators(folder), reason);
}

// The ".csv" entries of the folder, of every kind: a directory or a pipe with
// such a name is reported as passed over rather than silently left out.
QStringList protocolEntries(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("taková složka neexistuje.")));
    if (!info.isDir())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("není to složka.")));
    // Qt's listing gives an empty list both for an empty folder and for one
    // it may not read; only the permission tells them apart.
    if (!info.isReadable())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("chybí oprávnění ke čtení.")));
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([](const QString &name) { return !hasProtocolExtension(name); });
    // The start-up's listing order: the passed-over files are always
    // reported in the same order, whatever the file system's.
    std::sort(names.begin(), names.end(), listedBefore);
    return names;
}

// The whole file, or the reason it is passed over. Only a regular file is
// opened: opening a named pipe would wait for a writer that may never come,
// and a device could be read without end.
std::optional<QString> readFileBytes(const QString &path, QByteArray &bytes) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (info.isDir())
            return QStringLiteral("je to složka.");
        if (!info.exists())
            return QStringLiteral("soubor neexistuje (mezitím zmizel, nebo je to odkaz, který "
                                  "nikam nevede).");
        return QStringLiteral("není to obyčejný soubor.");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("nelze ho otevřít: %1.").arg(file.errorString());
    const auto tooLarge = [] {
        return QStringLiteral("soubor je větší než %1 MiB, to není protokol.")
            .arg(MaxInputFileBytes / (1024 * 1024));
    };
    if (file.size() > MaxInputFileBytes)
        return tooLarge();
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("nelze ho přečíst: %1.").arg(file.errorString());
    // Checked again after reading: the file may have grown meanwhile.
    if (bytes.size() > MaxInputFileBytes)
        return tooLarge();
    return std::nullopt;
}

// The reader's messages name the file ("Soubor „x.csv“ nelze načíst: ...");
// the overview names it beside the reason already.
QString readerReason(const ProtokolError &error, const QString &path) {
    const QString prefix =
        QStringLiteral("Soubor „%1“ nelze načíst: ").arg(QFileInfo(path).fileName());
    const QString &message = error.message();
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

// The row of a protocol read by the reader, or the reason it gives none. The
// days and cells are those "Suma" takes: every day row with a filled hour
// cell, the shaded rows of days the month lacks included, and in it every
// filled cell of columns 3 to 14. Like "Suma", a counted cell that is no whole
// number refuses the whole month: a mean that left it out would look right
// and be wrong. Cells on days without an hour are not read at all, as "Suma"
// does not read them either.
std::optional<QString> fillRow(const CorrectionReader &reader, const CorrectionData &data,
                               OverviewRow &row) {
    const FieldTable &table = reader.fieldTable();
    row.stationName = data.header[ProtocolHeader::StationName];
    row.stationNumber = data.header[ProtocolHeader::StationNumber];
    // The reader has checked both: the month is 1 to 12, the year a whole
    // number.
    row.month = monthNumber(data.header[ProtocolHeader::Month]).value_or(0);
    row.year = textToInt(data.header[ProtocolHeader::Year]);

    // Up to 31 values of 32 bits each: the sum cannot overflow, and it
    // converts to a double exactly, so the mean is the one correctly rounded
    // quotient.
    std::array<std::int64_t, OverviewMeanCount> sums{};
    std::array<int, OverviewMeanCount> counts{};
    for (int day = 1; day <= DayCount; ++day) {
        const int line = dayLine(day);
        if (table.field(cellField(HourColumn), line).isEmpty())
            continue;
        ++row.days;
        for (int i = 0; i < OverviewMeanCount; ++i) {
            const int column = OverviewFirstColumn + i;
            const QString &cell = table.field(cellField(column), line);
            if (cell.isEmpty())
                continue;
            int value = 0;
            if (!tryTextToInt(cell, value)) {
                return QStringLiteral("den %1, sloupec „%2“: „%3“ není celé číslo.")
                    .arg(day)
                    .arg(ColumnCaptions[column], cell);
            }
            sums[i] += value;
            ++counts[i];
        }
    }
    for (int i = 0; i < OverviewMeanCount; ++i) {
        if (counts[i] > 0)
            row.means[i] = static_cast<double>(sums[i]) / counts[i];
    }
    return std::nullopt;
}

bool rowBefore(const OverviewRow &a, const OverviewRow &b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    if (const int c = compareStationNumbers(a.stationNumber, b.stationNumber); c != 0)
        return c < 0;
    // Two files of the same month and station (a copy beside the original)
    // keep one order from run to run.
    return a.fileName.compare(b.fileName) < 0;
}

void appendText(QByteArray &csv, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const bool quoted = std::any_of(utf8.begin(), utf8.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (!quoted) {
        csv += utf8;
        return;
    }
    csv += '"';
    for (const char c : utf8) {
        if (c == '"')
            csv += '"';
        csv += c;
    }
    csv += '"';
}

// The shortest text that reads back as the same double, written out without
// an exponent: a mean of 100000 is "100000", not "1e+05", which not every
// spreadsheet takes for a number. std::to_chars knows no locale, so the point
// is always ".".
void appendMean(QByteArray &csv, double mean) {
    // Room for the longest fixed text of any double (DBL_MAX has 309 digits).
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, mean, std::chars_format::fixed);
    csv.append(text, result.ptr - text);
}

} // namespace

Overview readOverview(const QString &folder, const OverviewProgress &progress,
                      const std::atomic<bool> *cancel) {
    const QStringList names = protocolEntries(folder);
    const QDir dir(folder);
    const int total = static_cast<int>(names.size());

    Overview overview;
    CorrectionReader reader;
    QByteArray bytes;
    for (const QString &name : names) {
        if (cancel && cancel->load()) {
            overview.cancelled = true;
            break;
        }
        const QString path = dir.filePath(name);
        std::optional<QString> reason = readFileBytes(path, bytes);
        if (!reason) {
            // A file that is no protocol is refused here with the reason
            // "Oprava" gives.
            try {
                const CorrectionData data = reader.parse(bytes, path);
                OverviewRow row;
                row.fileName = name;
                reason = fillRow(reader, data, row);
                if (!reason)
                    overview.rows.push_back(std::move(row));
            } catch (const ProtokolError &error) {
                reason = readerReason(error, path);
            }
        }
        if (reason)
            overview.passedOver.push_back({name, *reason});
        ++overview.filesRead;
        if (progress)
            progress(overview.filesRead, total);
    }
    std::sort(overview.rows.begin(), overview.rows.end(), rowBefore);
    return overview;
}

QByteArray overviewCsv(const Overview &overview) {
    QByteArray csv = QByteArrayLiteral(
        "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q\n");
    for (const OverviewRow &row : overview.rows) {
        appendText(csv, row.fileName);
        csv += ',';
        appendText(csv, row.stationName);
        csv += ',';
        appendText(csv, row.stationNumber);
        csv += ',';
        csv += QByteArray::number(row.year);
        csv += ',';
        csv += QByteArray::number(row.month);
        csv += ',';
        csv += QByteArray::number(row.days);
        for (const std::optional<double> &mean : row.means) {
            csv += ',';
            if (mean)
                appendMean(csv, *mean);
        }
        csv += '\n';
    }
    return csv;
}
