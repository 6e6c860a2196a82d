// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overview.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

class QChart;
class QWidget;

// The overview's charts, drawn in the form's font and colours.

// The mean of "r" in the overview's columns.
inline constexpr int MeanR = 5 - OverviewFirstColumn;
inline constexpr int MeanRNorth = 10 - OverviewFirstColumn;
inline constexpr int MeanRSouth = 11 - OverviewFirstColumn;

// Title, fonts, colours and legend of a new chart.
void styleChart(QChart *chart, const QString &title);

// The monthly mean of "r" over time, one line per station number.
void fillMonthlyChart(QChart *chart, const std::vector<OverviewRow> &rows);
// The monthly means of "r Nor." and "r Sou." over time, a colour for each
// half and a kind of line (full, dashed, dotted...) for each station number.
extern const QColor NorthColour;
extern const QColor SouthColour;
void fillHemisphereChart(QChart *chart, const std::vector<OverviewRow> &rows);
// "r" of each day of a month, days 1 to lastDay along the bottom.
void fillDayChart(QChart *chart, const std::vector<QPointF> &days, int lastDay);

// The chart view as it is on the screen, as PNG bytes at twice its size or as
// an SVG drawing. Throws ProtokolError when the PNG picture cannot be made.
QByteArray chartPng(QWidget *view);
QByteArray chartSvg(QWidget *view, const QString &title);
