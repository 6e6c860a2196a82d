// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/axislabels.h"
#include "overview/chartaxes.h"

#include <QDate>
#include <QTest>

// The axes of the overview's charts: ticks on the boundaries of months and
// years they stand for, round values.
class TestChartAxes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeAxisTicks_data();
    void timeAxisTicks();
    void timeAxisTicksOnEveryRange();
    void valueAxis_data();
    void valueAxis();
};

void TestChartAxes::timeAxisTicks_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("one month") << QDate(2023, 4, 1) << QDate(2023, 4, 1)
                               << QStringList{"4/2023", "5/2023"};
    QTest::newRow("over a new year")
        << QDate(2022, 11, 1) << QDate(2023, 2, 1)
        << QStringList{"11/2022", "12/2022", "1/2023", "2/2023", "3/2023"};
    QTest::newRow("a year and a half in quarters")
        << QDate(2023, 2, 1) << QDate(2024, 5, 1)
        << QStringList{"1/2023", "4/2023", "7/2023", "10/2023", "1/2024", "4/2024", "7/2024"};
    QTest::newRow("three years from a leap year")
        << QDate(2016, 1, 1) << QDate(2018, 12, 1) << QStringList{"2016", "2017", "2018", "2019"};
    QTest::newRow("thirty-five years in fives")
        << QDate(1990, 6, 1) << QDate(2024, 12, 1)
        << QStringList{"1990", "1995", "2000", "2005", "2010", "2015", "2020", "2025"};
    QTest::newRow("fourteen years in twos")
        << QDate(2011, 3, 1) << QDate(2024, 1, 1)
        << QStringList{"2010", "2012", "2014", "2016", "2018", "2020", "2022", "2024", "2026"};
}

void TestChartAxes::timeAxisTicks() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, labels);
    const TimeAxisPlan plan = timeAxisPlan(monthIndex(first.year(), first.month()),
                                           monthIndex(last.year(), last.month()));
    QCOMPARE(axisLabels(plan), labels);
}

void TestChartAxes::timeAxisTicksOnEveryRange() {
    // Every range of up to forty years starting in any month of 1996 to 2004:
    // each tick is labelled with the boundary it stands for, the ends hold
    // the whole range and the ticks never crowd.
    for (int first = monthIndex(1996, 1); first <= monthIndex(2004, 12); ++first) {
        for (int last = first; last <= first + 480; last += (last - first < 40 ? 1 : 7)) {
            const TimeAxisPlan plan = timeAxisPlan(first, last);
            QVERIFY(plan.tickCount >= 2);
            QVERIFY(plan.tickCount <= MaxTimeIntervals + 1);
            const QDate start = plan.firstTick();
            QVERIFY(monthIndex(start.year(), start.month()) <= first);
            QVERIFY(monthIndex(start.year(), start.month()) +
                        (plan.tickCount - 1) * plan.stepMonths >
                    last);
            QStringList expected;
            for (int i = 0; i < plan.tickCount; ++i)
                expected << QDate(start.year(), start.month(), 1)
                                .addMonths(i * plan.stepMonths)
                                .toString(plan.format);
            QCOMPARE(axisLabels(plan), expected);
        }
    }
}

void TestChartAxes::valueAxis_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("smallest");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("decimals");
    QTest::newRow("nothing") << 0.0 << 1.0 << 10.0 << 2.0 << 0;
    QTest::newRow("small") << 3.0 << 1.0 << 4.0 << 1.0 << 0;
    QTest::newRow("below a round top") << 57.3 << 1.0 << 60.0 << 20.0 << 0;
    QTest::newRow("on a tick") << 100.0 << 1.0 << 120.0 << 20.0 << 0;
    QTest::newRow("hundreds") << 212.5 << 1.0 << 250.0 << 50.0 << 0;
    QTest::newRow("a thousand") << 1234.0 << 1.0 << 1500.0 << 500.0 << 0;
    // Coefficients near 1 take steps below 1, labelled with their decimals.
    QTest::newRow("coefficient") << 1.5 << 0.1 << 2.0 << 0.5 << 1;
    QTest::newRow("coefficient below 1") << 0.83 << 0.1 << 1.0 << 0.2 << 1;
    QTest::newRow("no coefficient") << 0.0 << 0.1 << 1.0 << 0.2 << 1;
    QTest::newRow("large coefficient") << 7.5 << 0.1 << 8.0 << 2.0 << 0;
    QTest::newRow("hundredths") << 0.23 << 0.01 << 0.25 << 0.05 << 2;
    QTest::newRow("no more than the smallest") << 0.004 << 0.1 << 0.1 << 0.1 << 1;
}

void TestChartAxes::valueAxis() {
    QFETCH(double, largest);
    QFETCH(double, smallest);
    QFETCH(double, max);
    QFETCH(double, interval);
    QFETCH(int, decimals);
    const ValueAxisPlan plan =
        smallest == 1.0 ? valueAxisPlan(largest) : valueAxisPlan(largest, smallest);
    QCOMPARE(plan.max, max);
    QCOMPARE(plan.interval, interval);
    QCOMPARE(plan.decimals, decimals);
}

QTEST_GUILESS_MAIN(TestChartAxes)
#include "tst_chartaxes.moc"
