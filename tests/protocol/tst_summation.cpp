// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/gridfill.h"
#include "platform/error.h"
#include "protocol/gridmodel.h"
#include "protocol/summation.h"

#include <QTest>

namespace {

using Cell = std::tuple<int, int, QString>; // column, row, text

// Day d of the month lies in row d + 1; its hour cell marks it as observed.
void observe(GridModel &grid, int day, int column = 0, const QString &value = {}) {
    grid.setText(1, day + 1, QStringLiteral("10"));
    // Column 0 stands for no value: observe(grid, 3) marks day 3 by its hour alone.
    if (column > 0)
        grid.setText(column, day + 1, value);
}

} // namespace

// Runs the month's summation on a grid and compares the texts it leaves in the two result rows.
// Each test fills cells by column and row, calls runSummation with a current row and the header's
// month and year as texts, then reads sums and the day count from row 34, means and the percentage
// from row 35. Where a refusal or an untouched cell matters, old texts are put into the result
// rows first, so that a cell left alone differs from one written. Each run has its own grid, so
// the order of the tests does not matter.
class TestSummation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workedResults_data();
    void workedResults();
    void actsOnlyOnResultRows_data();
    void actsOnlyOnResultRows();
    void noObservationDayWritesNothing();
    void onlyObservationDaysCount();
    void leavesColumnsOneTwoFifteenAlone();
    void badCellStopsBeforeAnyWrite();
    void badMonthOrYearKeepsSumsButNotPercentage_data();
    void badMonthOrYearKeepsSumsButNotPercentage();
    void columnSumOutOfRange();
};

void TestSummation::workedResults_data() {
    QTest::addColumn<QList<Cell>>("cells");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QList<Cell>>("expected");

    // Column 3 has no value on day 2, so its mean is 6 / 2 = 3,0 and not 6 / 3. The three hours
    // make three observation days, and 3 of January's 31 days are 9,7%.
    const QList<Cell> threeDays = {
        {1, 2, "8"}, {1, 3, "9"}, {1, 4, "10"}, {3, 2, "2"}, {3, 4, "4"}};
    QTest::newRow("three days in January 2023")
        << threeDays << "1"
        << "2023" << QList<Cell>{{3, 34, "6"}, {3, 35, "3,0"}, {16, 34, "N=3"}, {16, 35, "9,7%"}};
    // The same three days against a shorter month: 3 / 28 gives 10,7%, and 3 / 29 in the leap year
    // gives 10,3%.
    QTest::newRow("the same in February 2023") << threeDays << "2"
                                               << "2023" << QList<Cell>{{16, 35, "10,7%"}};
    QTest::newRow("the same in February 2024") << threeDays << "2"
                                               << "2024" << QList<Cell>{{16, 35, "10,3%"}};
    // Column 5 has no cell to divide by, and column 4 has a sum of zero: both means are a bare 0,
    // not 0,0.
    QTest::newRow("empty and zero columns")
        << QList<Cell>{{1, 2, "8"}, {1, 3, "8"}, {4, 2, "0"}, {4, 3, "0"}} << "1"
        << "2023" << QList<Cell>{{4, 34, "0"}, {4, 35, "0"}, {5, 34, "0"}, {5, 35, "0"}};

    // 6 + 1 + 1 + 1 = 9 over 4 cells is 2.25, which binary holds exactly. The half goes up to 2,3;
    // rounding to the even digit would give 2,2.
    QList<Cell> nineOverFour;
    for (int day = 1; day <= 4; ++day)
        nineOverFour << Cell{1, day + 1, "7"} << Cell{6, day + 1, day == 1 ? "6" : "1"};
    QTest::newRow("sum 9 over 4 cells") << nineOverFour << "1"
                                        << "2023" << QList<Cell>{{6, 34, "9"}, {6, 35, "2,3"}};

    // Seven ones and thirteen zeros: a zero is a value and counts, so the mean is 7 / 20 = 0.35,
    // not 7 / 7. A double holds 0.35 slightly too small, which agrees with 0,3 here although the
    // exact half above goes up.
    QList<Cell> sevenOverTwenty;
    for (int day = 1; day <= 20; ++day)
        sevenOverTwenty << Cell{1, day + 1, "7"} << Cell{14, day + 1, day <= 7 ? "1" : "0"};
    QTest::newRow("sum 7 over 20 cells")
        << sevenOverTwenty << "1"
        << "2023" << QList<Cell>{{14, 34, "7"}, {14, 35, "0,3"}, {16, 35, "64,5%"}};

    // The rows of days 29 to 31 count even in a month that lacks them, so the share is 31 / 28 and
    // passes 100 %.
    QList<Cell> allRows;
    for (int day = 1; day <= 31; ++day)
        allRows << Cell{1, day + 1, "12"};
    QTest::newRow("all 31 rows in a common February")
        << allRows << "2"
        << "2023" << QList<Cell>{{16, 34, "N=31"}, {16, 35, "110,7%"}};

    QTest::newRow("hexadecimal and signed cells")
        << QList<Cell>{{1, 2, "8"}, {1, 3, "8"}, {7, 2, "$A"}, {7, 3, "+2"}} << "1"
        << "2023" << QList<Cell>{{7, 34, "12"}, {7, 35, "6,0"}};
    // A sum below zero is not shown: -3 leaves 0 in both rows.
    QTest::newRow("negative sum writes zeros") << QList<Cell>{{1, 2, "8"}, {8, 2, "-3"}} << "1"
                                               << "2023" << QList<Cell>{{8, 34, "0"}, {8, 35, "0"}};
}

void TestSummation::workedResults() {
    QFETCH(QList<Cell>, cells);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QList<Cell>, expected);
    GridModel grid;
    for (const auto &[c, r, t] : cells)
        grid.setText(c, r, t);
    runSummation(grid, GridModel::SumRow, month, year);
    for (const auto &[c, r, t] : expected)
        QCOMPARE(grid.text(c, r), t);
}

void TestSummation::actsOnlyOnResultRows_data() {
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("acts");
    QTest::newRow("first day") << 2 << false;
    QTest::newRow("separator") << 33 << false;
    QTest::newRow("Suma") << 34 << true;
    QTest::newRow("Prům.") << 35 << true;
}

void TestSummation::actsOnlyOnResultRows() {
    QFETCH(int, currentRow);
    QFETCH(bool, acts);
    GridModel grid;
    markResultRows(grid);
    observe(grid, 1, 3, QStringLiteral("5"));
    // Even a bad cell is not read when the summation does not act.
    observe(grid, 2, 4, QStringLiteral("x"));
    // The throw proves that the cells are read on this row. Clearing column 4 in row 3, the bad
    // cell of day 2, lets the same call through.
    if (acts) {
        QVERIFY_THROWS_EXCEPTION(ProtokolError, runSummation(grid, currentRow, QStringLiteral("1"),
                                                             QStringLiteral("2023")));
        grid.setText(4, 3, QString());
        runSummation(grid, currentRow, QStringLiteral("1"), QStringLiteral("2023"));
        QCOMPARE(grid.text(3, GridModel::SumRow), QStringLiteral("5"));
    } else {
        runSummation(grid, currentRow, QStringLiteral("1"), QStringLiteral("2023"));
        QVERIFY(resultRowsUnchanged(grid));
    }
}

void TestSummation::noObservationDayWritesNothing() {
    GridModel grid;
    markResultRows(grid);
    // Values without an hour in column 1 make no observation day.
    grid.setText(3, 5, QStringLiteral("7"));
    grid.setText(2, 5, QStringLiteral("30"));
    runSummation(grid, GridModel::SumRow, QStringLiteral("1"), QStringLiteral("2023"));
    QVERIFY(resultRowsUnchanged(grid));
}

void TestSummation::onlyObservationDaysCount() {
    GridModel grid;
    observe(grid, 1, 3, QStringLiteral("4"));
    grid.setText(3, 3, QStringLiteral("100")); // day 2 without an hour
    observe(grid, 3);                          // an hour but no counted value
    // Days 1 and 3 make N=2, but the mean divides by the one filled cell: 4 / 1 = 4,0. Called from
    // the mean's row, the summation fills the sum's row too.
    runSummation(grid, GridModel::AverageRow, QStringLiteral("1"), QStringLiteral("2023"));
    QCOMPARE(grid.text(3, GridModel::SumRow), QStringLiteral("4"));
    QCOMPARE(grid.text(3, GridModel::AverageRow), QStringLiteral("4,0"));
    QCOMPARE(grid.text(16, GridModel::SumRow), QStringLiteral("N=2"));
}

void TestSummation::leavesColumnsOneTwoFifteenAlone() {
    GridModel grid;
    markResultRows(grid);
    observe(grid, 1, 3, QStringLiteral("4"));
    runSummation(grid, GridModel::SumRow, QStringLiteral("1"), QStringLiteral("2023"));
    // Column 1 is read to find the observed days but gets no sum. N=1 below shows that the run did
    // write its results.
    for (int c : {1, 2, 15}) {
        QCOMPARE(grid.text(c, GridModel::SumRow), QStringLiteral("old%1").arg(c));
        QCOMPARE(grid.text(c, GridModel::AverageRow), QStringLiteral("old%1").arg(c));
    }
    QCOMPARE(grid.text(16, GridModel::SumRow), QStringLiteral("N=1"));
}

void TestSummation::badCellStopsBeforeAnyWrite() {
    GridModel grid;
    markResultRows(grid);
    observe(grid, 1, 3, QStringLiteral("4"));
    observe(grid, 9, 3, QStringLiteral("1.5")); // column 3 is read first ...
    observe(grid, 2, 4, QStringLiteral("x"));   // ... though this row comes earlier
    try {
        runSummation(grid, GridModel::SumRow, QStringLiteral("1"), QStringLiteral("2023"));
        QFAIL("no error");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), QStringLiteral("'1.5' is not a valid integer value"));
    }
    // Column 3 had a valid 4 before its bad cell, so unchanged rows show that nothing is written
    // until the cells have been read.
    QVERIFY(resultRowsUnchanged(grid));
}

void TestSummation::badMonthOrYearKeepsSumsButNotPercentage_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("month text") << "leden"
                                << "2023"
                                << "'leden' is not a valid integer value";
    QTest::newRow("year text") << "1"
                               << "2023a"
                               << "'2023a' is not a valid integer value";
    QTest::newRow("empty year") << "1"
                                << ""
                                << "'' is not a valid integer value";
    // 13 and 0 are valid integers and fail on the range instead, hence the other message.
    QTest::newRow("month 13") << "13"
                              << "2023"
                              << "Měsíc „13“ není platný: zadejte číslo 1 až 12";
    QTest::newRow("month 0") << "0"
                             << "2023"
                             << "Měsíc „0“ není platný: zadejte číslo 1 až 12";
}

void TestSummation::badMonthOrYearKeepsSumsButNotPercentage() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    GridModel grid;
    markResultRows(grid);
    observe(grid, 1, 3, QStringLiteral("4"));
    try {
        runSummation(grid, GridModel::SumRow, month, year);
        QFAIL("no error");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), message);
    }
    // The sums are written before the month and year can fail, so column 3 and N=1 are new after
    // the error. The percentage needs the month's length and keeps its old text.
    QCOMPARE(grid.text(3, GridModel::SumRow), QStringLiteral("4"));
    QCOMPARE(grid.text(3, GridModel::AverageRow), QStringLiteral("4,0"));
    QCOMPARE(grid.text(16, GridModel::SumRow), QStringLiteral("N=1"));
    QCOMPARE(grid.text(16, GridModel::AverageRow), QStringLiteral("old16"));
}

void TestSummation::columnSumOutOfRange() {
    GridModel grid;
    markResultRows(grid);
    // Each cell is valid by itself; their total, 2147483648, is one more than a 32-bit integer
    // holds, so the refusal has to come from the column's sum.
    observe(grid, 1, 5, QStringLiteral("2147483647"));
    observe(grid, 2, 5, QStringLiteral("1"));
    try {
        runSummation(grid, GridModel::SumRow, QStringLiteral("1"), QStringLiteral("2023"));
        QFAIL("no error");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Součet sloupce „r“ je mimo rozsah celých čísel (2147483648)"));
    }
    QVERIFY(resultRowsUnchanged(grid));
    // Exactly the largest value is still a sum.
    grid.setText(5, 3, QStringLiteral("0"));
    runSummation(grid, GridModel::SumRow, QStringLiteral("1"), QStringLiteral("2023"));
    QCOMPARE(grid.text(5, GridModel::SumRow), QStringLiteral("2147483647"));
}

QTEST_GUILESS_MAIN(TestSummation)
#include "tst_summation.moc"
