// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/comparisonseries.h"

#include "overview/international.h"
#include "protocol/stationnumber.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// The steps of k's axis: a coefficient is near 1, and whole steps would
// leave it two ticks.
constexpr double SmallestCoefficientInterval = 0.1;

// By station number, then year.
int compareStationYears(QStringView numberA, int yearA, QStringView numberB, int yearB) {
    if (const int c = compareStationNumbers(numberA, numberB); c != 0)
        return c;
    return (yearA > yearB) - (yearA < yearB);
}

// The k of the station's year.
std::optional<double> yearK(const std::vector<StationYearComparison> &years, const QString &number,
                            int year) {
    const auto order = [&](const StationYearComparison &y) {
        return compareStationYears(y.stationNumber, y.year, number, year);
    };
    const auto found = std::partition_point(
        years.begin(), years.end(), [&](const StationYearComparison &y) { return order(y) < 0; });
    if (found == years.end() || order(*found) != 0)
        return std::nullopt;
    return found->total.k();
}

qreal yearStart(int year) {
    // Midnight in local time, in milliseconds, the unit msecs() gives for the ends of the axis.
    return qreal(QDateTime(QDate(year, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
}

// The runs of consecutive years with a k, each a step line from the start of
// its first year to the end of its last, kept within [from, to].
std::vector<QList<QPointF>> yearSteps(const std::map<int, double> &years, qreal from, qreal to) {
    // Years 2001, 2002 and 2004 give two runs, of four points and of two. Requires from <= to, as
    // std::clamp does.
    std::vector<QList<QPointF>> runs;
    int previous = 0;
    for (const auto &[year, k] : years) {
        // The test for empty must stay: a first year of 1 would pass for the successor of the
        // initial 0, and back() would then be called on an empty vector.
        if (runs.empty() || year != previous + 1)
            runs.emplace_back();
        runs.back().append({std::clamp(yearStart(year), from, to), k});
        // The next year of the run begins at this same x with its own k, which draws the upright
        // step between them.
        runs.back().append({std::clamp(yearStart(year + 1), from, to), k});
        previous = year;
    }
    return runs;
}

qreal msecs(const QDateTime &time) {
    return qreal(time.toMSecsSinceEpoch());
}

} // namespace

std::vector<StationYearComparison> stationYearComparisons(const std::vector<OverviewRow> &rows) {
    struct Before {
        bool operator()(const std::pair<QString, int> &a, const std::pair<QString, int> &b) const {
            return compareStationYears(a.first, a.second, b.first, b.second) < 0;
        }
    };
    std::map<std::pair<QString, int>, InternationalComparison, Before> years;
    for (const OverviewRow &row : rows) {
        if (row.international)
            years[{row.stationNumber.trimmed(), row.year}] += *row.international;
    }
    std::vector<StationYearComparison> result;
    result.reserve(years.size());
    for (const auto &[key, total] : years)
        result.push_back({key.first, key.second, total});
    return result;
}

namespace {

TimeChartData comparisonChart(const std::vector<OverviewRow> &rows, const StationChoice *chosen,
                              QDate today) {
    TimeChartData chart;
    chart.valueTitle = QStringLiteral("R");
    const std::vector<StationYearComparison> years = stationYearComparisons(rows);
    const std::vector<StationRows> stations = stationRows(rows, chosen);
    const auto scaled = [&years](const StationRows &station,
                                 const OverviewRow &row) -> std::optional<double> {
        if (!row.international)
            return std::nullopt;
        const std::optional<double> r = row.means[std::size_t(MeanR)];
        const std::optional<double> k = yearK(years, station.number, row.year);
        if (!r || !k)
            return std::nullopt;
        return *r * *k;
    };
    const auto international = [](const StationRows &,
                                  const OverviewRow &row) -> std::optional<double> {
        return row.international ? row.international->isn() : std::nullopt;
    };
    if (stations.size() > std::size_t(MaxStationLines)) {
        addNetworkLine(chart, stations, scaled, QStringLiteral("k·r"), NetworkLine::WithBand);
        addNetworkLine(chart, stations, international, QStringLiteral("R mez."),
                       NetworkLine::Reference);
        planTimeAxis(chart, rows, today);
        planValueAxis(chart);
        return chart;
    }
    int place = 0;
    for (const StationRows &station : stations) {
        QList<QPointF> scaledPoints;
        QList<QPointF> internationalPoints;
        for (const OverviewRow *row : station.rows) {
            if (const std::optional<double> value = scaled(station, *row))
                scaledPoints.append({monthTime(*row), *value});
            if (const std::optional<double> isn = international(station, *row))
                internationalPoints.append({monthTime(*row), *isn});
        }
        if (scaledPoints.isEmpty() && internationalPoints.isEmpty())
            continue;
        const QString label = stationLabel(station);
        chart.lines.push_back(
            {QStringLiteral("k·r ") + label, std::move(scaledPoints), place, false});
        chart.lines.push_back(
            {QStringLiteral("R mez. ") + label, std::move(internationalPoints), place, true});
        ++place;
    }
    planTimeAxis(chart, rows, today);
    planValueAxis(chart);
    return chart;
}

TimeChartData coefficientChart(const std::vector<OverviewRow> &rows, const StationChoice *chosen,
                               QDate today) {
    TimeChartData chart;
    chart.valueTitle = QStringLiteral("k");
    planTimeAxis(chart, rows, today);
    const qreal from = msecs(chart.time.min);
    const qreal to = msecs(chart.time.max);
    const std::vector<StationYearComparison> years = stationYearComparisons(rows);
    const std::vector<StationRows> stations = stationRows(rows, chosen);
    if (stations.size() > std::size_t(MaxStationLines)) {
        const auto monthK = [](const StationRows &,
                               const OverviewRow &row) -> std::optional<double> {
            return row.international ? row.international->k() : std::nullopt;
        };
        addNetworkLine(chart, stations, monthK, QStringLiteral("k"), NetworkLine::WithBand);
        // The network's year: every chosen station's days of it, summed once.
        std::map<int, InternationalComparison> networkYears;
        int counted = 0;
        for (const StationRows &station : stations) {
            bool compared = false;
            for (const OverviewRow *row : station.rows) {
                if (row->international) {
                    networkYears[row->year] += *row->international;
                    compared = true;
                }
            }
            counted += compared ? 1 : 0;
        }
        std::map<int, double> yearKs;
        for (const auto &[year, total] : networkYears) {
            if (const std::optional<double> k = total.k())
                yearKs[year] = *k;
        }
        const QString name = QStringLiteral("k za rok %1 stanic").arg(counted);
        for (QList<QPointF> &steps : yearSteps(yearKs, from, to))
            chart.lines.push_back({name, std::move(steps), -1, true});
        planValueAxis(chart, SmallestCoefficientInterval);
        return chart;
    }
    int place = 0;
    for (const StationRows &station : stations) {
        QList<QPointF> months;
        std::map<int, double> stationYears;
        for (const OverviewRow *row : station.rows) {
            if (!row->international)
                continue;
            if (const std::optional<double> k = row->international->k())
                months.append({monthTime(*row), *k});
            if (const std::optional<double> k = yearK(years, station.number, row->year))
                stationYears[row->year] = *k;
        }
        if (months.isEmpty() && stationYears.empty())
            continue;
        const QString label = stationLabel(station);
        chart.lines.push_back({QStringLiteral("k ") + label, std::move(months), place, false});
        for (QList<QPointF> &steps : yearSteps(stationYears, from, to))
            chart.lines.push_back(
                {QStringLiteral("k za rok ") + label, std::move(steps), place, true});
        ++place;
    }
    planValueAxis(chart, SmallestCoefficientInterval);
    return chart;
}

} // namespace

TimeChartData comparisonChartData(const std::vector<OverviewRow> &rows, QDate today) {
    return comparisonChart(rows, nullptr, today);
}

TimeChartData comparisonChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
                                  QDate today) {
    return comparisonChart(rows, &chosen, today);
}

TimeChartData coefficientChartData(const std::vector<OverviewRow> &rows, QDate today) {
    return coefficientChart(rows, nullptr, today);
}

TimeChartData coefficientChartData(const std::vector<OverviewRow> &rows,
                                   const StationChoice &chosen, QDate today) {
    return coefficientChart(rows, &chosen, today);
}

QString comparisonSummary(const std::vector<OverviewRow> &rows, const QString &seriesFileName) {
    InternationalComparison all;
    for (const OverviewRow &row : rows) {
        if (row.international)
            all += *row.international;
    }
    // Counts follow a caption, as the rest of the summary has them: no
    // plural forms to choose.
    const QString file = QStringLiteral(" (soubor %1).").arg(seriesFileName);
    // Has to come first: with no days at all, provisionalDays is 0 too, and the text below would
    // call them all definitive.
    if (all.days == 0)
        return QStringLiteral("Žádný den pozorování nemá mezinárodní číslo") + file;
    QString text = QStringLiteral("Dnů pozorování s mezinárodním číslem: %1, ").arg(all.days);
    if (all.provisionalDays == 0)
        text += QStringLiteral("všechny s definitivní hodnotou");
    else if (all.provisionalDays == all.days)
        text += QStringLiteral("všechny s předběžnou hodnotou");
    else
        text += QStringLiteral("z toho s předběžnou hodnotou: %1").arg(all.provisionalDays);
    // The file name is joined on after the last arg(), so a "%1" within it stays as it is.
    return text + file;
}
