// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class GridModel;

// The monthly summation behind a click on the "Suma" or "Prům." row. It acts
// only while currentRow is 34 or 35. For every observation day (a day row with
// a non-empty hour cell, shaded rows included) it adds up columns 3 to 14 and
// writes the sums into row 34, the averages into row 35, "N=<days>" into
// (16, 34) and the share of the header month's days into (16, 35).
//
// Throws ProtokolError, leaving what was written before the failure:
// - a counted cell that is not a whole number, or a column sum outside the
//   32-bit range: nothing is written;
// - a month or year text that is not a whole number, or a month outside 1 to
//   12: sums, averages and the day count are written, (16, 35) is not.
void runSummation(GridModel &grid, int currentRow, const QString &monthText,
                  const QString &yearText);

// A column's mean as the "Prům." row shows it, and every other one-decimal
// mean on screen with it, so that one month never shows two figures: the
// mean kept at single precision, rounded to one place on that stored value
// (1263 / 20 gives "63,2", 31 / 20 gives "1,5").
QString formatColumnMean(double mean);

// The report for a month text that is no month number 1 to 12.
QString invalidMonthMessage(const QString &monthText);
