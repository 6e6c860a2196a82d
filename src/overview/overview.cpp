// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/overview.h"

#include "platform/dirlisting.h"
#include "platform/error.h"
#include "platform/visibletext.h"
#include "protocol/gridmodel.h"
#include "protocol/monthtotals.h"
#include "protocol/rowchecks.h"
#include "protocol/stationnumber.h"
#include "storage/lastheader.h"
#include "storage/protocollayout.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

using protocolfile::cellPlace;
using protocolfile::headerPlace;

QString unreadableFolder(const QString &folder, const QString &reason) {
    return QStringLiteral("Složku „%1“ nelze přečíst: %2")
        .arg(visibleText(QDir::toNativeSeparators(folder)), reason);
}

// The ".csv" entries of the folder, of every kind: a directory or a pipe with
// such a name is reported as passed over rather than silently left out.
std::vector<QString> protocolEntries(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("taková složka neexistuje.")));
    if (!info.isDir())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("není to složka.")));
    // A listing is empty both for an empty folder and for one that may not
    // be read; only the permission tells them apart.
    if (!info.isReadable())
        throw ProtokolError(unreadableFolder(folder, QStringLiteral("chybí oprávnění ke čtení.")));
    // Names only, no look at any entry: the reader looks at each file as it
    // opens it.
    std::vector<QString> names = listEntryNames(folder, hasProtocolExtension);
    // The start-up's listing order: the passed-over files are always
    // reported in the same order, whatever the file system's.
    std::sort(names.begin(), names.end(), listedBefore);
    return names;
}

// The station's name and number, decoded once for all the files that give
// the same bytes: an archive holds many months of few stations, and the rows
// then share one text each.
class SharedTexts {
public:
    QString text(QByteArrayView raw, TextEncoding encoding) {
        QHash<QByteArray, QString> &texts = m_texts[encoding == TextEncoding::Utf8 ? 1 : 0];
        // Looked up without a copy of the bytes; only a new text keeps one.
        const auto found = texts.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
        if (found != texts.constEnd())
            return *found;
        return *texts.insert(raw.toByteArray(), decodeText(raw, encoding));
    }

private:
    std::array<QHash<QByteArray, QString>, 2> m_texts;
};

// The month against the international number: the days "Suma" counts that
// have an "r" cell and a day of the series that is not missing. The cells
// were already taken as whole numbers by monthTotals, or the month would
// have been refused.
InternationalComparison compareMonth(const ParsedProtocol &protocol, const OverviewRow &row,
                                     const InternationalSeries &series) {
    static_assert(DayRowCount == 31);
    // A shaded day the month lacks (the 31st of April) has no date, and so
    // no day of the series.
    const std::array<std::optional<InternationalDay>, DayRowCount> days =
        series.monthDays(row.year, row.month);
    InternationalComparison comparison;
    for (int day = 1; day <= DayRowCount; ++day) {
        const std::optional<InternationalDay> &international = days[day - 1];
        if (!international || international->value < 0 ||
            protocol.asciiField(cellPlace(HourColumn, day)).isEmpty())
            continue;
        const QLatin1StringView cell = protocol.asciiField(cellPlace(GridModel::RColumn, day));
        int r = 0;
        if (cell.isEmpty() || !tryTextToInt(cell, r))
            continue;
        ++comparison.days;
        if (international->provisional)
            ++comparison.provisionalDays;
        comparison.sumInternational += international->value;
        comparison.sumR += r;
    }
    return comparison;
}

// The row of a parsed protocol, or the reason it gives none. Only the fields
// the row shows are decoded; the days and cells are those "Suma" takes
// (monthTotals), read as numbers straight from the file's bytes.
std::optional<QString> fillRow(const ParsedProtocol &protocol, SharedTexts &texts,
                               const InternationalSeries *series, OverviewRow &row) {
    if (std::optional<QString> reason = protocolMonth(protocol, row.month, row.year))
        return reason;
    const auto cell = [&protocol](int column, int day) {
        return protocol.asciiField(cellPlace(column, day));
    };
    const MonthTotals totals = monthTotals(cell);
    if (totals.refused) {
        const int column = totals.refused->column;
        const int day = totals.refused->day;
        return QStringLiteral("den %1, sloupec „%2“: „%3“ není celé číslo.")
            .arg(day)
            .arg(ColumnCaptions[column], visibleText(protocol.field(cellPlace(column, day))));
    }
    row.stationName = texts.text(protocol.rawField(headerPlace(ProtocolHeader::StationName)),
                                 protocol.encoding());
    row.stationNumber = texts.text(protocol.rawField(headerPlace(ProtocolHeader::StationNumber)),
                                   protocol.encoding());
    row.days = totals.observationDays;
    row.impossibleDays = impossibleDays(cell);
    static_assert(CountedColumnCount == OverviewMeanCount &&
                  FirstCountedColumn == OverviewFirstColumn);
    // The sum converts to a double exactly, so the mean is the one correctly
    // rounded quotient.
    for (int i = 0; i < OverviewMeanCount; ++i) {
        if (totals.counts[i] > 0)
            row.means[i] = static_cast<double>(totals.sums[i]) / totals.counts[i];
    }
    if (series)
        row.international = compareMonth(protocol, row, *series);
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
                      const std::atomic<bool> *cancel, const InternationalSeries *series) {
    const std::vector<QString> names = protocolEntries(folder);
    const QDir dir(folder);
    const int total = static_cast<int>(names.size());

    Overview overview;
    overview.international = series != nullptr;
    // Room for every row at once: a vector grown by doubling would hold
    // both its old and its new rows for a moment, in an archive of a hundred
    // thousand files some tens of megabytes.
    overview.rows.reserve(names.size());
    // One reader for all: its buffer is reused from file to file.
    ProtocolReader reader;
    SharedTexts texts;
    for (const QString &name : names) {
        if (cancel && cancel->load()) {
            overview.cancelled = true;
            break;
        }
        // A file that is no protocol is refused with the reason "Oprava"
        // gives.
        std::optional<QString> reason;
        if (std::optional<ProtocolRefusal> refusal = reader.load(dir.filePath(name))) {
            reason = std::move(refusal->reason);
        } else {
            OverviewRow row;
            row.fileName = name;
            reason = fillRow(reader.parsed(), texts, series, row);
            if (!reason)
                overview.rows.push_back(std::move(row));
        }
        if (reason)
            overview.passedOver.push_back({name, std::move(*reason)});
        ++overview.filesRead;
        if (progress)
            progress(overview.filesRead, total);
    }
    std::sort(overview.rows.begin(), overview.rows.end(), rowBefore);
    return overview;
}

void writeOverviewCsv(const Overview &overview, const std::function<void(QByteArrayView)> &put) {
    put(overview.international
            ? "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q,isn,k\n"
            : "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q\n");
    // One row at a time: the table of an archive of a hundred thousand months
    // would otherwise be held whole beside the rows it is made from.
    QByteArray line;
    for (const OverviewRow &row : overview.rows) {
        line.clear();
        appendText(line, row.fileName);
        line += ',';
        appendText(line, row.stationName);
        line += ',';
        appendText(line, row.stationNumber);
        line += ',';
        line += QByteArray::number(row.year);
        line += ',';
        line += QByteArray::number(row.month);
        line += ',';
        line += QByteArray::number(row.days);
        for (const std::optional<double> &mean : row.means) {
            line += ',';
            if (mean)
                appendMean(line, *mean);
        }
        if (overview.international) {
            const std::optional<InternationalComparison> &comparison = row.international;
            for (const std::optional<double> value :
                 {comparison ? comparison->isn() : std::nullopt,
                  comparison ? comparison->k() : std::nullopt}) {
                line += ',';
                if (value)
                    appendMean(line, *value);
            }
        }
        line += '\n';
        put(line);
    }
}

QByteArray overviewCsv(const Overview &overview) {
    QByteArray csv;
    writeOverviewCsv(overview, [&csv](QByteArrayView piece) { csv += piece; });
    return csv;
}
