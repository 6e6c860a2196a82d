// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/summation.h"

#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/textint.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

constexpr int FirstCountedColumn = 3;
constexpr int LastCountedColumn = 14;
constexpr int CountedColumns = LastCountedColumn - FirstCountedColumn + 1;

} // namespace

void runSummation(GridModel &grid, int currentRow, const QString &monthText,
                  const QString &yearText) {
    if (currentRow <= GridModel::SeparatorRow)
        return;

    std::array<int, CountedColumns> sums{};
    std::array<int, CountedColumns> counts{};
    int observationDays = 0;
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        if (!grid.text(1, row).isEmpty())
            ++observationDays;
    }
    for (int column = FirstCountedColumn; column <= LastCountedColumn; ++column) {
        // Wide enough for 31 values of 32 bits, so the range test below sees
        // the true sum.
        std::int64_t sum = 0;
        int count = 0;
        for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
            if (grid.text(1, row).isEmpty())
                continue;
            const QString &cell = grid.text(column, row);
            if (cell.isEmpty())
                continue;
            sum += textToInt(cell);
            ++count;
        }
        if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
            throw ProtokolError(
                QStringLiteral("Součet sloupce „%1“ je mimo rozsah celých čísel (%2)")
                    .arg(ColumnCaptions[column])
                    .arg(sum));
        sums[column - FirstCountedColumn] = static_cast<int>(sum);
        counts[column - FirstCountedColumn] = count;
    }
    if (observationDays == 0)
        return;

    for (int column = FirstCountedColumn; column <= LastCountedColumn; ++column) {
        const int sum = sums[column - FirstCountedColumn];
        if (sum <= 0) {
            grid.setText(column, GridModel::SumRow, QStringLiteral("0"));
            grid.setText(column, GridModel::AverageRow, QStringLiteral("0"));
            continue;
        }
        grid.setText(column, GridModel::SumRow, QString::number(sum));
        grid.setText(
            column, GridModel::AverageRow,
            formatColumnMean(static_cast<double>(sum) / counts[column - FirstCountedColumn]));
    }
    grid.setText(GridModel::RemarkColumn, GridModel::SumRow,
                 QStringLiteral("N=") + QString::number(observationDays));

    const int month = textToInt(monthText);
    const int year = textToInt(yearText);
    const int days = daysInMonth(month, year);
    if (days == 0)
        throw ProtokolError(invalidMonthMessage(monthText));
    const double share = static_cast<double>(observationDays * 100) / days;
    grid.setText(GridModel::RemarkColumn, GridModel::AverageRow, formatPercent(share));
}

QString formatColumnMean(double mean) {
    // The average is kept at single precision; its rounding to one place is
    // judged on that stored value.
    return formatOneDecimal(static_cast<float>(mean));
}

QString invalidMonthMessage(const QString &monthText) {
    return QStringLiteral("Měsíc „%1“ není platný: zadejte číslo 1 až 12").arg(monthText);
}
