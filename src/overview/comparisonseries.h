// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overview.h"
#include "overview/overviewseries.h"

#include <QDate>
#include <QString>

#include <vector>

// The charts of the observer's numbers against the international sunspot
// number, as plain data like the other charts of the overview: over the
// months of the archive (the time axis of monthlyChartData), a station's
// lines sharing its place in the order of station numbers (ChartLine::station).
// Rows read without a series give no lines.

// "Srovnání": for each station a line "k·r <station>" of its monthly mean of
// "r" times the station's coefficient k of that year, and a reference line
// "R mez. <station>" of the international number's mean over the month's
// compared days. A station has its own international line: its mean is over
// the days that station observed, which differ from station to station. A
// month has a point where its value is there; a station without either has
// no lines.
// With more than MaxStationLines stations, the network's line "k·r průměr
// N stanic" with its band, and the reference "R mez. průměr N stanic", the
// stations' mean of their international means.
TimeChartData comparisonChartData(const std::vector<OverviewRow> &rows,
                                  QDate today = QDate::currentDate());
TimeChartData comparisonChartData(const std::vector<OverviewRow> &rows, const StationChoice &chosen,
                                  QDate today = QDate::currentDate());

// "Koeficient k": for each station a line "k <station>" of each month's k,
// and a reference line "k za rok <station>" of the year's k: level across the
// year and stepping at the boundary to the next one, within the time axis. A
// year without a k breaks the step line: the years on either side are lines
// of their own, of the same name.
// With more than MaxStationLines stations, the network's line "k průměr N
// stanic" of the months' k with its band, and the reference "k za rok N
// stanic": the year's k of the stations' days together, one sum as a
// station's year is.
TimeChartData coefficientChartData(const std::vector<OverviewRow> &rows,
                                   QDate today = QDate::currentDate());
TimeChartData coefficientChartData(const std::vector<OverviewRow> &rows,
                                   const StationChoice &chosen, QDate today = QDate::currentDate());

// A station's year: the sum of its months' comparisons.
struct StationYearComparison {
    QString stationNumber;
    int year = 0;
    InternationalComparison total;
};

// The years of every station of the rows that were read with a series
// (OverviewRow::international set), the one sum behind both charts' yearly
// k. A station is its number without the blanks around it, as the charts
// take it (stationRows). The years are ordered by station number
// (compareStationNumbers), then year.
std::vector<StationYearComparison> stationYearComparisons(const std::vector<OverviewRow> &rows);

// The sentence of the overview's summary on the comparison: how many days of
// the archive had an international value, and how many of those were
// provisional, the file of the series named.
QString comparisonSummary(const std::vector<OverviewRow> &rows, const QString &seriesFileName);
