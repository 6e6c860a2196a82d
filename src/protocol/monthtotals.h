// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textint.h"

#include <array>
#include <cstdint>
#include <optional>

// What a month's protocol adds up to: the one rule behind "Suma" and the
// archive overview, so that a mean in the overview is the mean "Prům." shows.
//
// A day counts when its hour cell ("U", column 1) is filled; the rows of days
// the month lacks (shaded on the form) count too, as the form does not stop
// anyone from filling them. Columns 3 to 14 are summed over their filled
// cells on the days that count. A counted cell that is no whole number
// refuses the month: a total that left it out would look right and be wrong.
// Cells on days that do not count are not looked at.

inline constexpr int FirstCountedColumn = 3;
inline constexpr int LastCountedColumn = 14;
inline constexpr int CountedColumnCount = LastCountedColumn - FirstCountedColumn + 1;
// Day rows of the grid, the shaded ones included.
inline constexpr int DayRowCount = 31;
inline constexpr int HourColumn = 1;

struct MonthTotals {
    // Days with a filled hour cell.
    int observationDays = 0;
    // Sum and count of the filled cells of column FirstCountedColumn + i on
    // those days. Up to 31 values of 32 bits each: the sum cannot overflow,
    // and it converts to a double exactly.
    std::array<std::int64_t, CountedColumnCount> sums{};
    std::array<int, CountedColumnCount> counts{};

    // The first counted cell, going down each column in turn as "Suma"
    // adds them, that is no whole number. The totals of its column and of
    // the columns after it are then not complete.
    struct Cell {
        int column = 0; // 3 to 14
        int day = 0;    // 1 to 31
    };
    std::optional<Cell> refused;
};

// The totals of a month whose cell of grid column c (0 to 16) on day d (1 to
// 31) is cellText(c, d): a text that has isEmpty() and that tryTextToInt
// takes (QString, or the raw bytes of a file's field as QLatin1StringView).
template <typename CellText> MonthTotals monthTotals(const CellText &cellText) {
    MonthTotals totals;
    std::array<bool, DayRowCount> counted{};
    for (int day = 1; day <= DayRowCount; ++day) {
        counted[day - 1] = !cellText(HourColumn, day).isEmpty();
        if (counted[day - 1])
            ++totals.observationDays;
    }
    for (int i = 0; i < CountedColumnCount; ++i) {
        const int column = FirstCountedColumn + i;
        for (int day = 1; day <= DayRowCount; ++day) {
            if (!counted[day - 1])
                continue;
            const auto &cell = cellText(column, day);
            if (cell.isEmpty())
                continue;
            int value = 0;
            if (!tryTextToInt(cell, value)) {
                totals.refused = MonthTotals::Cell{column, day};
                return totals;
            }
            totals.sums[i] += value;
            ++totals.counts[i];
        }
    }
    return totals;
}
