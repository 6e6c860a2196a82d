// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/summation.h"

#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/textint.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "protocol/monthtotals.h"

#include <array>
#include <cstdint>
#include <limits>

// Computes the two result rows of the grid from its day rows. It works in stages: monthTotals
// gathers the sums, a first loop checks every column, a second writes sums and means, and the
// share of days comes last because it alone depends on the month and year texts. The order decides
// what is already in the grid when an error is thrown.
void runSummation(GridModel &grid, int currentRow, const QString &monthText,
                  const QString &yearText) {
    if (currentRow <= GridModel::SeparatorRow)
        return;

    const MonthTotals totals = monthTotals([&grid](int column, int day) -> const QString & {
        return grid.text(column, GridModel::FirstDayRow + day - 1);
    });
    std::array<int, CountedColumnCount> sums{};
    const int observationDays = totals.observationDays;
    // Every column is checked before the first setText, so a refused cell or a sum out of range
    // leaves the grid untouched. Columns before the refused one are complete, so an overflow there
    // is reported first.
    for (int column = FirstCountedColumn; column <= LastCountedColumn; ++column) {
        if (totals.refused && totals.refused->column == column) {
            // The conversion's own error names the text.
            const QString &cell =
                grid.text(column, GridModel::FirstDayRow + totals.refused->day - 1);
            throw ProtokolError(invalidIntegerMessage(cell));
        }
        const std::int64_t sum = totals.sums[column - FirstCountedColumn];
        if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
            throw ProtokolError(
                QStringLiteral("Součet sloupce „%1“ je mimo rozsah celých čísel (%2)")
                    .arg(ColumnCaptions[column])
                    .arg(sum));
        sums[column - FirstCountedColumn] = static_cast<int>(sum);
    }
    const std::array<int, CountedColumnCount> &counts = totals.counts;
    // Without observation days both rows keep the texts they had, and the month text is not
    // examined.
    if (observationDays == 0)
        return;

    for (int column = FirstCountedColumn; column <= LastCountedColumn; ++column) {
        const int sum = sums[column - FirstCountedColumn];
        // A column with no filled cell has sum 0 and count 0 and ends here, so the division below
        // is reached only with a count of at least 1.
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
    // Multiplying first keeps the product an exact integer: 15 days of 30 give 1500 / 30 = 50.
    // Filled rows beyond the month's end count too, so the share can exceed 100.
    const double share = static_cast<double>(observationDays * 100) / days;
    grid.setText(GridModel::RemarkColumn, GridModel::AverageRow, formatPercent(share));
}

// The narrowing can change the last digit: 31 / 20 = 1.55 lies just above that value as a double
// but just below it as a float, hence "1,5".
QString formatColumnMean(double mean) {
    // The average is kept at single precision; its rounding to one place is
    // judged on that stored value.
    return formatOneDecimal(static_cast<float>(mean));
}

QString invalidMonthMessage(const QString &monthText) {
    return QStringLiteral("Měsíc „%1“ není platný: zadejte číslo 1 až 12").arg(monthText);
}
