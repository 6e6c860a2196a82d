// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overviewseries.h"

#include <QByteArray>
#include <QString>

class QChart;
class QWidget;

// The overview's charts in Qt Charts, drawn in the form's font and colours
// from the lines and axes of overview/overviewseries.h.

// Title, fonts, colours and legend of a new chart.
void styleChart(QChart *chart, const QString &title);

// The chart's lines over time, replacing what it showed.
void fillTimeChart(QChart *chart, const TimeChartData &data);
// The same, the lines in pairs of halves: a colour for each half (blue for
// the north, orange for the south) and a kind of line (full, dashed,
// dotted...) for each station.
void fillHemisphereChart(QChart *chart, const TimeChartData &data);
// The lines of the comparison with the international number: a colour for
// each station (ChartLine::station); its reference line dashed beside its
// values ("Srovnání"), or a broad step line without markers ("Koeficient
// k").
enum class ComparisonStyle { DashedReference, StepReference };
void fillComparisonChart(QChart *chart, const TimeChartData &data, ComparisonStyle style);
// The sheet's days along the bottom, without a legend.
void fillDayChart(QChart *chart, const DayChartData &data);

// The chart view as it is on the screen, as PNG bytes at twice its size or as
// an SVG drawing. Throws ProtokolError when the PNG picture cannot be made.
QByteArray chartPng(QWidget *view);
QByteArray chartSvg(QWidget *view, const QString &title);
