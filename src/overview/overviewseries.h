// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/chartaxes.h"
#include "overview/overview.h"
#include "protocol/gridmodel.h"
#include "protocol/protocolsheet.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

// What the overview's three charts show, as plain data: their lines, named
// as the legend names them, and their axes. The window only draws them.

// The mean of "r" and of its two halves in OverviewRow::means.
inline constexpr int MeanR = GridModel::RColumn - OverviewFirstColumn;
inline constexpr int MeanRNorth = GridModel::RNorthColumn - OverviewFirstColumn;
inline constexpr int MeanRSouth = GridModel::RSouthColumn - OverviewFirstColumn;

// A line of a chart: its name and its points (x the middle of a month as
// milliseconds since the epoch, or a day of the month; y the value).
struct ChartLine {
    QString name;
    QList<QPointF> points;
    // The lines of one station share a colour: the station's place in the
    // chart's order (0, 1, ...), or -1 where each line has a colour of its own.
    int station = -1;
    // A line the station's values are set against (the international number,
    // the year's coefficient) rather than the values themselves.
    bool reference = false;
};

struct ChartData {
    std::vector<ChartLine> lines;
    ValueAxisPlan values;                     // from 0 to above the largest value of every line
    QString valueTitle = QStringLiteral("r"); // the title of the value axis
};

// A chart over the months of the archive.
struct TimeChartData : ChartData {
    TimeAxisPlan time;         // the archive's months; this year's without a protocol
    QString timeTitle;         // "Rok" for steps of whole years, "Měsíc/rok" otherwise
    bool timeLabelled = false; // without a protocol there is no time to show
};

// The monthly mean of "r" over time, one line per station number (stations
// in compareStationNumbers order, a station's name its newest row's). A
// station without a mean of "r" has no line; a month without one no point.
TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows,
                               QDate today = QDate::currentDate());

// The monthly means of "r Nor." and "r Sou." over time: for each station
// with either, a pair of lines, north first.
TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows,
                                  QDate today = QDate::currentDate());

// "r" of each day of the month on the sheet: one line "r" of the days whose
// "r" is a whole number (none without such a day), days 1 to lastDay along
// the bottom. The last day is the last numbered day row, or the last day
// with a value if that is later, or 31 when neither is there.
struct DayChartData : ChartData {
    int lastDay = 31;
};
DayChartData sheetDayChartData(const ProtocolSheet &sheet);

// What the charts of the archive share, for the charts made elsewhere
// (comparisonseries): the rows of each station number, in the station
// numbers' order, its label in the legend, the time axis over the rows'
// months and the value axis over the lines.
struct StationRows {
    QString number;
    QString name;                          // the newest row's
    std::vector<const OverviewRow *> rows; // in the rows' order
};
std::vector<StationRows> stationRows(const std::vector<OverviewRow> &rows);
QString stationLabel(const StationRows &station);
// The middle of the row's month, where its mean belongs.
qreal monthTime(const OverviewRow &row);
void planTimeAxis(TimeChartData &chart, const std::vector<OverviewRow> &rows, QDate today);
// The value axis from 0 to above the largest value; intervals no smaller than
// the given one.
void planValueAxis(ChartData &chart, double smallestInterval = 1);
