// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"

#include <QString>

// Three observed days of January 2018, the month a fresh form starts with:
// day 1 at 8:30 with 2 groups, day 2 at 9 with none, day 3 at 10 with 4 and,
// when one is given, a remark. Summed they make 6 groups, 3,0 a day, N=3.
inline void fillThreeDays(GridModel &grid, const QString &remarkOnDay3 = {}) {
    grid.setText(1, 2, QStringLiteral("8"));
    grid.setText(2, 2, QStringLiteral("30"));
    grid.setText(3, 2, QStringLiteral("2"));
    grid.setText(1, 3, QStringLiteral("9"));
    grid.setText(1, 4, QStringLiteral("10"));
    grid.setText(3, 4, QStringLiteral("4"));
    if (!remarkOnDay3.isEmpty())
        grid.setText(16, 4, remarkOnDay3);
}

// Marks in columns 1 to 16 of the result rows, so that a test sees which
// cells a summation wrote and which it left alone.
inline void markResultRows(GridModel &grid) {
    for (int c = 1; c <= 16; ++c) {
        grid.setText(c, GridModel::SumRow, QStringLiteral("old%1").arg(c));
        grid.setText(c, GridModel::AverageRow, QStringLiteral("old%1").arg(c));
    }
}

// Whether every mark of markResultRows is still there.
inline bool resultRowsUnchanged(const GridModel &grid) {
    for (int c = 1; c <= 16; ++c)
        if (grid.text(c, GridModel::SumRow) != QStringLiteral("old%1").arg(c) ||
            grid.text(c, GridModel::AverageRow) != QStringLiteral("old%1").arg(c))
            return false;
    return true;
}
