// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// Axis ranges for the overview's charts, worked out without any chart so that
// the arithmetic can be checked on its own.

// A month as one number: year * 12 + month - 1.
inline int monthIndex(int year, int month) {
    return year * 12 + month - 1;
}

// Qt's date axis spaces its ticks evenly between its ends and labels each
// with the date it falls on; months and years are not even. The plan puts the
// ends on month (or year) boundaries a step apart and shifts the whole range a
// little more than the boundaries can stray from the even spacing, so every
// tick falls just after the boundary it stands for and is labelled with it.
struct TimeAxisPlan {
    QDateTime min;
    QDateTime max;
    int tickCount = 2;
    int stepMonths = 1;
    QString format; // "yyyy" for steps of whole years, "M/yyyy" otherwise
    QDate firstTick() const { return min.date(); }
};

// At most this many intervals between ticks, so that the labels never crowd:
// years, and the wider labels of months.
inline constexpr int MaxTimeIntervals = 12;
inline constexpr int MaxMonthIntervals = 8;
// How far each tick lies past its boundary, in hours.
inline constexpr int TimeTickShiftHours = 60;

// The plan for months first to last (monthIndex values, first <= last).
TimeAxisPlan timeAxisPlan(int firstMonth, int lastMonth);

// A value axis from 0: its top and the distance between its ticks, both round
// numbers (the interval 1, 2 or 5 times a power of ten, at least the smallest
// interval given: 1 for whole numbers), the top above the largest value and
// at most six intervals up; the labels with as many decimals as the interval
// needs.
struct ValueAxisPlan {
    double max = 10;
    double interval = 2;
    int decimals = 0;
};
ValueAxisPlan valueAxisPlan(double largestValue, double smallestInterval = 1);
