// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/overviewseries.h"

#include "platform/textint.h"
#include "protocol/gridmodel.h"
#include "protocol/stationnumber.h"

#include <QDateTime>

#include <algorithm>
#include <map>

qreal monthTime(int year, int month) {
    return qreal(QDateTime(QDate(year, month, 15), QTime(12, 0)).toMSecsSinceEpoch());
}

qreal monthTime(const OverviewRow &row) {
    return monthTime(row.year, row.month);
}

void planTimeAxis(TimeChartData &chart, const std::vector<OverviewRow> &rows, QDate today) {
    int first = 0;
    int last = 0;
    if (rows.empty()) {
        first = monthIndex(today.year(), 1);
        last = monthIndex(today.year(), 12);
    } else {
        first = last = monthIndex(rows.front().year, rows.front().month);
        // Every row is looked at, so the span is right whatever order the rows come in.
        for (const OverviewRow &row : rows) {
            first = std::min(first, monthIndex(row.year, row.month));
            last = std::max(last, monthIndex(row.year, row.month));
        }
    }
    chart.time = timeAxisPlan(first, last);
    // A step of 12 or 24 months needs only the year in the title; a step of 18 leaves a remainder
    // of 6 and keeps the month.
    chart.timeTitle =
        chart.time.stepMonths % 12 == 0 ? QStringLiteral("Rok") : QStringLiteral("Měsíc/rok");
    chart.timeLabelled = !rows.empty();
}

void planValueAxis(ChartData &chart, double smallestInterval) {
    double largest = 0;
    for (const ChartLine &line : chart.lines) {
        for (const QPointF &point : line.points)
            largest = std::max(largest, point.y());
    }
    for (const ChartBand &band : chart.bands) {
        for (const QPointF &point : band.upper)
            largest = std::max(largest, point.y());
    }
    chart.values = valueAxisPlan(largest, smallestInterval);
}

std::vector<StationRows> stationRows(const std::vector<OverviewRow> &rows) {
    return stationRows(rows, nullptr);
}

std::vector<StationRows> stationRows(const std::vector<OverviewRow> &rows,
                                     const StationChoice *chosen) {
    std::map<QString, StationRows> byNumber;
    for (const OverviewRow &row : rows) {
        const QString number = row.stationNumber.trimmed();
        if (chosen && !chosen->contains(number))
            continue;
        StationRows &station = byNumber[number];
        station.number = number;
        // The rows are in time order: the name is the newest one.
        if (!row.stationName.trimmed().isEmpty())
            station.name = row.stationName.trimmed();
        station.rows.push_back(&row);
    }
    std::vector<StationRows> list;
    for (auto &entry : byNumber)
        list.push_back(std::move(entry.second));
    std::stable_sort(list.begin(), list.end(), [](const StationRows &a, const StationRows &b) {
        return compareStationNumbers(a.number, b.number) < 0;
    });
    return list;
}

QString stationLabel(const StationRows &station) {
    QString label = station.number.isEmpty() ? QStringLiteral("bez čísla") : station.number;
    if (!station.name.isEmpty())
        label += QStringLiteral(" ") + station.name;
    return label;
}

namespace {

// The station's means of one column over time.
QList<QPointF> meansOverTime(const StationRows &station, int mean) {
    QList<QPointF> points;
    for (const OverviewRow *row : station.rows) {
        if (const std::optional<double> value = row->means[std::size_t(mean)])
            points.append({monthTime(*row), *value});
    }
    return points;
}

} // namespace

MonthSpread monthSpread(std::vector<double> values) {
    MonthSpread spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double value : values)
        sum += value;
    spread.mean = sum / double(values.size());
    const auto quantile = [&values](double p) {
        const double at = p * double(values.size() - 1);
        const std::size_t below = std::size_t(at);
        const double part = at - double(below);
        if (below + 1 >= values.size())
            return values.back();
        return values[below] + part * (values[below + 1] - values[below]);
    };
    spread.lower = quantile(0.25);
    spread.upper = quantile(0.75);
    return spread;
}

void addNetworkLine(ChartData &chart, const std::vector<StationRows> &stations,
                    const RowValue &value, const QString &prefix, NetworkLine kind) {
    // Each station once a month: two files of one station and month (a
    // protocol saved twice under two names) are its mean there.
    std::map<int, std::vector<double>> months;
    int counted = 0;
    for (const StationRows &station : stations) {
        std::map<int, std::pair<double, int>> own;
        for (const OverviewRow *row : station.rows) {
            if (const std::optional<double> v = value(station, *row)) {
                auto &[sum, count] = own[monthIndex(row->year, row->month)];
                sum += *v;
                ++count;
            }
        }
        counted += own.empty() ? 0 : 1;
        for (const auto &[month, total] : own)
            months[month].push_back(total.first / total.second);
    }
    if (months.empty())
        return;
    const QString named = prefix.isEmpty() ? QString() : prefix + u' ';
    ChartLine line;
    line.name = QStringLiteral("%1průměr %2 stanic").arg(named).arg(counted);
    line.reference = kind == NetworkLine::Reference;
    ChartBand band;
    band.name = named + QStringLiteral("dolní až horní kvartil");
    band.line = int(chart.lines.size());
    for (auto &[month, values] : months) {
        const qreal time = monthTime(month / 12, month % 12 + 1);
        const MonthSpread spread = monthSpread(std::move(values));
        line.points.append({time, spread.mean});
        band.lower.append({time, spread.lower});
        band.upper.append({time, spread.upper});
    }
    if (prefix.isEmpty()) {
        line.name[0] = line.name[0].toUpper();
        band.name[0] = band.name[0].toUpper();
    }
    chart.lines.push_back(std::move(line));
    if (kind == NetworkLine::WithBand)
        chart.bands.push_back(std::move(band));
}

namespace {

RowValue meanOf(int mean) {
    return [mean](const StationRows &, const OverviewRow &row) {
        return row.means[std::size_t(mean)];
    };
}

TimeChartData monthlyChart(const std::vector<OverviewRow> &rows, const StationChoice *chosen,
                           QDate today) {
    TimeChartData chart;
    const std::vector<StationRows> stations = stationRows(rows, chosen);
    if (stations.size() > std::size_t(MaxStationLines)) {
        addNetworkLine(chart, stations, meanOf(MeanR), {}, NetworkLine::WithBand);
    } else {
        for (const StationRows &station : stations) {
            QList<QPointF> points = meansOverTime(station, MeanR);
            if (!points.isEmpty())
                chart.lines.push_back({stationLabel(station), std::move(points)});
        }
    }
    planTimeAxis(chart, rows, today);
    planValueAxis(chart);
    return chart;
}

TimeChartData hemisphereChart(const std::vector<OverviewRow> &rows, const StationChoice *chosen,
                              QDate today) {
    TimeChartData chart;
    const std::vector<StationRows> stations = stationRows(rows, chosen);
    if (stations.size() > std::size_t(MaxStationLines)) {
        addNetworkLine(chart, stations, meanOf(MeanRNorth), QStringLiteral("r Nor."),
                       NetworkLine::WithBand);
        addNetworkLine(chart, stations, meanOf(MeanRSouth), QStringLiteral("r Sou."),
                       NetworkLine::WithBand);
    } else {
        for (const StationRows &station : stations) {
            const QString label = stationLabel(station);
            QList<QPointF> north = meansOverTime(station, MeanRNorth);
            QList<QPointF> south = meansOverTime(station, MeanRSouth);
            if (north.isEmpty() && south.isEmpty())
                continue;
            chart.lines.push_back({QStringLiteral("r Nor. ") + label, std::move(north)});
            chart.lines.push_back({QStringLiteral("r Sou. ") + label, std::move(south)});
        }
    }
    planTimeAxis(chart, rows, today);
    planValueAxis(chart);
    return chart;
}

} // namespace

TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows, QDate today) {
    return monthlyChart(rows, nullptr, today);
}

TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
                               QDate today) {
    return monthlyChart(rows, &chosen, today);
}

TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows, QDate today) {
    return hemisphereChart(rows, nullptr, today);
}

TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
                                  QDate today) {
    return hemisphereChart(rows, &chosen, today);
}

DayChartData sheetDayChartData(const ProtocolSheet &sheet) {
    const GridModel &grid = sheet.grid();
    // Only whole numbers are values; the last numbered day row is the
    // month's last day.
    DayChartData chart;
    chart.lastDay = 0;
    QList<QPointF> days;
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        const int day = row - GridModel::FirstDayRow + 1;
        int number = 0;
        if (tryTextToInt(grid.text(0, row), number) && number == day)
            chart.lastDay = day;
        int r = 0;
        if (tryTextToInt(grid.text(GridModel::RColumn, row), r)) {
            days.append({qreal(day), qreal(r)});
            chart.lastDay = std::max(chart.lastDay, day);
        }
    }
    if (chart.lastDay == 0)
        chart.lastDay = 31;
    if (!days.isEmpty())
        chart.lines.push_back({QStringLiteral("r"), std::move(days)});
    planValueAxis(chart);
    return chart;
}
