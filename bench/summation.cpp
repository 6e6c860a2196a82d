// SPDX-License-Identifier: GPL-3.0-or-later
// The "Suma" click over one month of the grid.
#include "protocol/summation.h"
#include "protocol/gridmodel.h"

#include <benchmark/benchmark.h>

namespace {

const QString Month = QStringLiteral("1");
const QString Year = QStringLiteral("2023");

// 31 observation days: an hour and minute on every day row.
void fillObservationTimes(GridModel &grid) {
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        grid.setText(1, row, QString::number(7 + row % 10));
        grid.setText(2, row, QString::number((row * 7) % 60));
    }
}

// A full month: every counted column 3 to 14 holds a small whole number.
void BM_SummationFullMonth(benchmark::State &state) {
    GridModel grid;
    fillObservationTimes(grid);
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        for (int column = 3; column <= 14; ++column)
            grid.setText(column, row, QString::number((row * 13 + column * 7) % 40));
    }
    for (auto _ : state) {
        runSummation(grid, GridModel::SumRow, Month, Year);
        benchmark::DoNotOptimize(grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SummationFullMonth);

// The same 31 days with only the hours filled in: nothing to add up.
void BM_SummationHoursOnly(benchmark::State &state) {
    GridModel grid;
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row)
        grid.setText(1, row, QString::number(7 + row % 10));
    for (auto _ : state) {
        runSummation(grid, GridModel::SumRow, Month, Year);
        benchmark::DoNotOptimize(grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SummationHoursOnly);

} // namespace
