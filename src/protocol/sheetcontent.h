// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QString>
#include <array>

// What of a sheet is the user's: the header, and every cell of the day rows
// and the separator row, the day numbers included, with the month length the
// rows are numbered and shaded for. The captions never change, and the "Suma"
// and "Prům." rows are the program's, made afresh from the rest; neither is
// part of it.
struct SheetContent {
    static constexpr int FirstRow = GridModel::FirstDayRow;
    static constexpr int RowCount = GridModel::SeparatorRow - GridModel::FirstDayRow + 1;
    static constexpr int ColumnCount = GridModel::ColumnCount;

    ProtocolHeader header;
    int daysInMonth = 31;
    // Column c of grid row FirstRow + r at [r][c].
    std::array<std::array<QString, ColumnCount>, RowCount> rows;

    bool operator==(const SheetContent &other) const = default;
};

SheetContent sheetContent(const ProtocolHeader &header, int daysInMonth, const GridModel &grid);
