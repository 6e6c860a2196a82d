// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule of a month's observation days and column totals, on the
// grid's texts and on a file's raw fields alike.
#include "protocol/monthtotals.h"

#include <QLatin1StringView>
#include <QMap>
#include <QString>
#include <QTest>

namespace {

// Cells by (column, day); every other cell is empty.
using Cells = QMap<QPair<int, int>, QByteArray>;

MonthTotals asText(const Cells &cells) {
    return monthTotals([&cells](int column, int day) {
        return QString::fromLatin1(cells.value({column, day}));
    });
}

MonthTotals asBytes(const Cells &cells) {
    return monthTotals([&cells](int column, int day) {
        const auto found = cells.constFind({column, day});
        return found == cells.constEnd() ? QLatin1StringView()
                                         : QLatin1StringView(found->constData(), found->size());
    });
}

} // namespace

Q_DECLARE_METATYPE(Cells)

class TestMonthTotals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totals_data();
    void totals();
};

void TestMonthTotals::totals_data() {
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("column"); // one column's totals checked
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("refusedColumn"); // 0: none
    QTest::addColumn<int>("refusedDay");

    QTest::newRow("no day observed") << Cells{{{3, 1}, "5"}} << 0 << 3 << qint64(0) << 0 << 0 << 0;
    QTest::newRow("cells of a day without an hour are not read")
        << Cells{{{1, 1}, "8"}, {{3, 1}, "2"}, {{3, 2}, "x"}} << 1 << 3 << qint64(2) << 1 << 0 << 0;
    QTest::newRow("empty cells are not counted")
        << Cells{{{1, 1}, "8"}, {{1, 2}, "9"}, {{3, 2}, "4"}} << 2 << 3 << qint64(4) << 1 << 0 << 0;
    QTest::newRow("the shaded row of day 31 counts")
        << Cells{{{1, 31}, "8"}, {{14, 31}, "7"}} << 1 << 14 << qint64(7) << 1 << 0 << 0;
    QTest::newRow("hexadecimal, signs and blanks before")
        << Cells{{{1, 1}, "8"},  {{1, 2}, "8"},   {{1, 3}, "8"},
                 {{7, 1}, "$A"}, {{7, 2}, " +2"}, {{7, 3}, "-0x3"}}
        << 3 << 7 << qint64(9) << 3 << 0 << 0;
    // 31 times the largest 32-bit value: the sum is exact.
    Cells large;
    for (int day = 1; day <= 31; ++day) {
        large[{1, day}] = "1";
        large[{5, day}] = "2147483647";
    }
    QTest::newRow("beyond 32 bits in all")
        << large << 31 << 5 << qint64(31) * 2147483647 << 31 << 0 << 0;
    QTest::newRow("a decimal comma refuses")
        << Cells{{{1, 1}, "8"}, {{3, 1}, "2,5"}} << 1 << 3 << qint64(0) << 0 << 3 << 1;
    QTest::newRow("a value beyond 32 bits refuses")
        << Cells{{{1, 2}, "8"}, {{12, 2}, "2147483648"}} << 1 << 12 << qint64(0) << 0 << 12 << 2;
    // Down each column in turn, as "Suma" adds them: the bad cell of column
    // 4 on day 1 comes after the one of column 3 on day 5.
    QTest::newRow("the first refused cell, column by column")
        << Cells{{{1, 1}, "8"}, {{1, 5}, "8"}, {{4, 1}, "a"}, {{3, 5}, "b"}, {{3, 1}, "1"}} << 2
        << 3 << qint64(1) << 1 << 3 << 5;
    QTest::newRow("a non-ASCII letter refuses")
        << Cells{{{1, 1}, "8"}, {{6, 1}, "1\xe8"}} << 1 << 6 << qint64(0) << 0 << 6 << 1;
}

void TestMonthTotals::totals() {
    QFETCH(Cells, cells);
    QFETCH(int, days);
    QFETCH(int, column);
    QFETCH(qint64, sum);
    QFETCH(int, count);
    QFETCH(int, refusedColumn);
    QFETCH(int, refusedDay);
    // The grid's texts and a file's bytes give the same.
    for (const MonthTotals &totals : {asText(cells), asBytes(cells)}) {
        QCOMPARE(totals.observationDays, days);
        QCOMPARE(totals.sums[column - FirstCountedColumn], sum);
        QCOMPARE(totals.counts[column - FirstCountedColumn], count);
        QCOMPARE(totals.refused.has_value(), refusedColumn > 0);
        if (totals.refused) {
            QCOMPARE(totals.refused->column, refusedColumn);
            QCOMPARE(totals.refused->day, refusedDay);
        }
    }
}

QTEST_GUILESS_MAIN(TestMonthTotals)
#include "tst_monthtotals.moc"
