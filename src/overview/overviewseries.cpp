// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/overviewseries.h"

#include "platform/textint.h"
#include "protocol/gridmodel.h"
#include "protocol/stationnumber.h"

#include <QDateTime>

#include <algorithm>
#include <map>

qreal monthTime(const OverviewRow &row) {
    return qreal(QDateTime(QDate(row.year, row.month, 15), QTime(12, 0)).toMSecsSinceEpoch());
}

void planTimeAxis(TimeChartData &chart, const std::vector<OverviewRow> &rows, QDate today) {
    int first = 0;
    int last = 0;
    if (rows.empty()) {
        first = monthIndex(today.year(), 1);
        last = monthIndex(today.year(), 12);
    } else {
        first = last = monthIndex(rows.front().year, rows.front().month);
        for (const OverviewRow &row : rows) {
            first = std::min(first, monthIndex(row.year, row.month));
            last = std::max(last, monthIndex(row.year, row.month));
        }
    }
    chart.time = timeAxisPlan(first, last);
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
    chart.values = valueAxisPlan(largest, smallestInterval);
}

std::vector<StationRows> stationRows(const std::vector<OverviewRow> &rows) {
    std::map<QString, StationRows> byNumber;
    for (const OverviewRow &row : rows) {
        StationRows &station = byNumber[row.stationNumber.trimmed()];
        station.number = row.stationNumber.trimmed();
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
    if (!station.name.isEmpty()) {
        constexpr int MaxName = 28;
        QString name = station.name;
        if (name.size() > MaxName)
            name = name.left(MaxName - 1).trimmed() + QStringLiteral("…");
        label += QStringLiteral(" ") + name;
    }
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

TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows, QDate today) {
    TimeChartData chart;
    for (const StationRows &station : stationRows(rows)) {
        QList<QPointF> points = meansOverTime(station, MeanR);
        if (!points.isEmpty())
            chart.lines.push_back({stationLabel(station), std::move(points)});
    }
    planTimeAxis(chart, rows, today);
    planValueAxis(chart);
    return chart;
}

TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows, QDate today) {
    TimeChartData chart;
    for (const StationRows &station : stationRows(rows)) {
        const QString label = stationLabel(station);
        QList<QPointF> north = meansOverTime(station, MeanRNorth);
        QList<QPointF> south = meansOverTime(station, MeanRSouth);
        if (north.isEmpty() && south.isEmpty())
            continue;
        chart.lines.push_back({QStringLiteral("r Nor. ") + label, std::move(north)});
        chart.lines.push_back({QStringLiteral("r Sou. ") + label, std::move(south)});
    }
    planTimeAxis(chart, rows, today);
    planValueAxis(chart);
    return chart;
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
