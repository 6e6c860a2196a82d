// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/chartaxes.h"
#include "overview/overview.h"
#include "protocol/gridmodel.h"
#include "protocol/protocolsheet.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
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

// The spread of many stations' values about their mean line: a band from
// the lower to the upper quartile of the stations' values of each month.
struct ChartBand {
    QString name;
    QList<QPointF> lower; // the months of the mean line, in its order
    QList<QPointF> upper;
    // The mean line (an index of ChartData::lines) the band lies about.
    int line = 0;
};

struct ChartData {
    std::vector<ChartLine> lines;
    std::vector<ChartBand> bands;             // drawn below the lines
    ValueAxisPlan values;                     // from 0 to above the largest value of every line
    QString valueTitle = QStringLiteral("r"); // the title of the value axis
};

// A chart over the months of the archive.
struct TimeChartData : ChartData {
    TimeAxisPlan time;         // the archive's months; this year's without a protocol
    QString timeTitle;         // "Rok" for steps of whole years, "Měsíc/rok" otherwise
    bool timeLabelled = false; // without a protocol there is no time to show
};

// The stations a chart shows: their numbers as StationRows has them, without
// the blanks around them. The charts made without a choice show every
// station; the time axis is the whole archive's either way, so that it stays
// put while the choice changes.
using StationChoice = QSet<QString>;

// Up to this many stations shown, each has lines of its own; with more, the
// lines would be a tangle, and the chart shows the network instead: the
// stations' mean of each month with the band from its lower to its upper
// quartile. Quartiles rather than the least and the largest value: one
// station's bad month moves the band's edge no further than the next
// station's value.
inline constexpr int MaxStationLines = 10;

// A month's values of the stations that observed it: their mean and
// quartiles, the quartiles interpolated between the sorted values (Hyndman
// and Fan's 7th kind, a spreadsheet's QUARTILE); one value is all three.
struct MonthSpread {
    double mean = 0;
    double lower = 0;
    double upper = 0;
};
MonthSpread monthSpread(std::vector<double> values);

// The monthly mean of "r" over time, one line per station number (stations
// in compareStationNumbers order, a station's name its newest row's). A
// station without a mean of "r" has no line; a month without one no point.
// With more than MaxStationLines stations, the line "Průměr N stanic" of the
// stations' means and its band "Dolní až horní kvartil"; a station counts
// once in a month, with the mean of its rows there, and a month is the
// stations' that observed it.
TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows,
                               QDate today = QDate::currentDate());
TimeChartData monthlyChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
                               QDate today = QDate::currentDate());

// The monthly means of "r Nor." and "r Sou." over time: for each station
// with either, a pair of lines, north first. With more than MaxStationLines
// stations, the network's mean and band of each half, north first.
TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows,
                                  QDate today = QDate::currentDate());
TimeChartData hemisphereChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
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
// Only the chosen ones of them, or all without a choice.
std::vector<StationRows> stationRows(const std::vector<OverviewRow> &rows,
                                     const StationChoice *chosen);
// The station's number and its whole name; a station without a number is
// "bez čísla".
QString stationLabel(const StationRows &station);
// The network's line of the stations' values, a station's value of a row
// given by value (or none): "<prefix> průměr N stanic", N the stations with
// a value, and with a band its band "<prefix> dolní až horní kvartil"; a
// line without a band is a reference line (ChartLine::reference).
using RowValue = std::function<std::optional<double>(const StationRows &, const OverviewRow &)>;
enum class NetworkLine { WithBand, Reference };
void addNetworkLine(ChartData &chart, const std::vector<StationRows> &stations,
                    const RowValue &value, const QString &prefix, NetworkLine kind);
// The middle of a month, as the points of the charts over time have it.
qreal monthTime(int year, int month);
// The middle of the row's month, where its mean belongs.
qreal monthTime(const OverviewRow &row);
void planTimeAxis(TimeChartData &chart, const std::vector<OverviewRow> &rows, QDate today);
// The value axis from 0 to above the largest value; intervals no smaller than
// the given one.
void planValueAxis(ChartData &chart, double smallestInterval = 1);
