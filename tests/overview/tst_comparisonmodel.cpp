// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/chartaxes.h"
#include "overview/comparisonseries.h"
#include "overview/international.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"
#include "overview/overviewtable.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

// The overview's comparison with the international number as the window
// shows it, made without a widget: the table's two columns and the charts
// "Srovnání" and "Koeficient k", over rows whose comparison is worked out by
// hand.

namespace {

InternationalComparison compared(int days, std::int64_t sumInternational, std::int64_t sumR,
                                 int provisionalDays = 0) {
    InternationalComparison c;
    c.days = days;
    c.provisionalDays = provisionalDays;
    c.sumInternational = sumInternational;
    c.sumR = sumR;
    return c;
}

OverviewRow row(const QString &number, const QString &name, int year, int month,
                std::optional<double> r, std::optional<InternationalComparison> international) {
    OverviewRow row;
    row.fileName =
        QStringLiteral("%1%2_%3.csv").arg(year).arg(month, 2, 10, QChar(u'0')).arg(number);
    row.stationNumber = number;
    row.stationName = name;
    row.year = year;
    row.month = month;
    row.means[std::size_t(MeanR)] = r;
    row.international = international;
    return row;
}

const QString Zdar = QString::fromUtf8("Lidová hvězdárna Žďár");
const QString Upice = QString::fromUtf8("Hvězdárna Úpice");

// Two stations in the overview's order (year, month, station):
// 042 over two years: 2022 has 3 days, 120 against r 80 (k 1.5); 2023 has 3
//     days, 150 against r 200 (k 0.75). December has a sum of r of 0 and no
//     k; February no day with an international value.
// 5 in January 2023: 160 against r 200 on 2 days, one provisional (k 0.8).
// 117 in January 2023: no day compared.
std::vector<OverviewRow> comparedRows() {
    return {
        row(QStringLiteral("042"), Zdar, 2022, 11, 40.0, compared(2, 90, 80)),
        row(QStringLiteral("042"), Zdar, 2022, 12, 0.0, compared(1, 30, 0)),
        row(QStringLiteral("5"), Upice, 2023, 1, 100.0, compared(2, 160, 200, 1)),
        row(QStringLiteral("042"), Zdar, 2023, 1, 60.0, compared(3, 150, 200)),
        row(QStringLiteral("117"), QString(), 2023, 1, 30.0, compared(0, 0, 0)),
        row(QStringLiteral("042"), Zdar, 2023, 2, 20.0, compared(0, 0, 0)),
    };
}

qreal at(int year, int month, int day, int hour = 0) {
    return qreal(QDateTime(QDate(year, month, day), QTime(hour, 0)).toMSecsSinceEpoch());
}

qreal mid(int year, int month) {
    return at(year, month, 15, 12);
}

QStringList lineNames(const ChartData &chart) {
    QStringList names;
    for (const ChartLine &line : chart.lines)
        names << line.name;
    return names;
}

QStringList columnTexts(const QAbstractItemModel &model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestComparisonModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableGainsTwoColumnsWithASeries();
    void tableWithoutASeriesAsBefore();
    void internationalMeanRoundedAsTheMeans();
    void comparisonColumnsSortAsNumbers_data();
    void comparisonColumnsSortAsNumbers();

    void comparisonChartScalesEachStationByItsYear();
    void coefficientChartStepsAtTheYear();
    void yearWithoutCoefficientBreaksTheStep();
    void oneStationsYearWhateverItsNumbersBlanks();
    void chartsFollowTheMonthlyChartsTime();
    void rowsWithoutASeriesGiveNoLines();
    void summaryCountsTheDaysCompared_data();
    void summaryCountsTheDaysCompared();
};

void TestComparisonModel::tableGainsTwoColumnsWithASeries() {
    OverviewTableModel model;
    model.setRows(comparedRows(), true);
    QVERIFY(model.hasComparison());
    QCOMPARE(model.columnCount(), OverviewTableModel::ColumnTotal + 2);
    QCOMPARE(model.headerData(OverviewTableModel::IsnColumn, Qt::Horizontal, Qt::DisplayRole),
             QVariant(QStringLiteral("R mez.")));
    QCOMPARE(model.headerData(OverviewTableModel::KColumn, Qt::Horizontal, Qt::DisplayRole),
             QVariant(QStringLiteral("k")));
    QVERIFY(!model.headerData(OverviewTableModel::KColumn, Qt::Horizontal, Qt::ToolTipRole)
                 .toString()
                 .isEmpty());
    // 90/2, 30/1 (its sum of r 0: no k), 160/2, 150/3, nothing, nothing.
    QCOMPARE(columnTexts(model, OverviewTableModel::IsnColumn),
             (QStringList{"45,0", "30,0", "80,0", "50,0", "", ""}));
    // 90/80 = 1.125 (a half, away from zero), 160/200, 150/200.
    QCOMPARE(columnTexts(model, OverviewTableModel::KColumn),
             (QStringList{"1,13", "", "0,80", "0,75", "", ""}));
    // The sort role holds the exact values, nothing for an empty cell.
    QCOMPARE(model.index(0, OverviewTableModel::KColumn).data(OverviewTableModel::SortRole),
             QVariant(1.125));
    QVERIFY(
        !model.index(1, OverviewTableModel::KColumn).data(OverviewTableModel::SortRole).isValid());
    QCOMPARE(model.index(0, OverviewTableModel::KColumn).data(Qt::TextAlignmentRole),
             QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight));
    // A row without a comparison of its own has empty cells.
    std::vector<OverviewRow> rows = comparedRows();
    rows[0].international.reset();
    model.setRows(rows, true);
    QCOMPARE(model.index(0, OverviewTableModel::IsnColumn).data().toString(), QString());
    QCOMPARE(model.index(0, OverviewTableModel::KColumn).data().toString(), QString());
}

void TestComparisonModel::tableWithoutASeriesAsBefore() {
    OverviewTableModel model;
    model.setRows(comparedRows(), true);
    // Read again without a series: the columns as they always were.
    model.setRows(comparedRows());
    QVERIFY(!model.hasComparison());
    QCOMPARE(model.columnCount(), OverviewTableModel::ColumnTotal);
    QCOMPARE(model.headerData(model.columnCount() - 1, Qt::Horizontal, Qt::DisplayRole),
             QVariant(QStringLiteral("Nemožné\ndny")));
    QVERIFY(!model.index(0, OverviewTableModel::IsnColumn).isValid());
    QVERIFY(model.headerData(OverviewTableModel::IsnColumn, Qt::Horizontal, Qt::DisplayRole)
                .toString() != QStringLiteral("R mez."));
}

// The international mean is rounded as every mean of the table, on its single
// precision value: 3/20 is 0.15, held as a double just below the half and as
// a float just above it.
void TestComparisonModel::internationalMeanRoundedAsTheMeans() {
    OverviewTableModel model;
    model.setRows({row(QStringLiteral("5"), Upice, 2023, 1, 1.0, compared(20, 3, 2)),
                   row(QStringLiteral("5"), Upice, 2023, 2, 1.0, compared(3, 80, 3))},
                  true);
    QCOMPARE(columnTexts(model, OverviewTableModel::IsnColumn), (QStringList{"0,2", "26,7"}));
    QCOMPARE(columnTexts(model, OverviewTableModel::KColumn), (QStringList{"1,50", "26,67"}));
}

void TestComparisonModel::comparisonColumnsSortAsNumbers_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Rows in the order of comparedRows(): a 042/11, b 042/12, c 5/1, d 042/1,
    // e 117/1, f 042/2.
    QTest::newRow("R mez.") << int(OverviewTableModel::IsnColumn)
                            << QStringList{"b", "a", "d", "c", "e", "f"}
                            << QStringList{"c", "d", "a", "b", "e", "f"};
    QTest::newRow("k") << int(OverviewTableModel::KColumn)
                       << QStringList{"d", "c", "a", "b", "e", "f"}
                       << QStringList{"a", "c", "d", "b", "e", "f"};
}

void TestComparisonModel::comparisonColumnsSortAsNumbers() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    std::vector<OverviewRow> rows = comparedRows();
    const QStringList names{"a", "b", "c", "d", "e", "f"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].fileName = names[qsizetype(i)];
    OverviewTableModel model;
    model.setRows(rows, true);
    OverviewSortModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(column, Qt::AscendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), ascending);
    sorted.sort(column, Qt::DescendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), descending);
}

void TestComparisonModel::comparisonChartScalesEachStationByItsYear() {
    const TimeChartData chart = comparisonChartData(comparedRows());
    // A pair for each station with a comparison, in the station numbers'
    // order; 117 compared no day.
    QCOMPARE(lineNames(chart),
             (QStringList{QString::fromUtf8("k·r 5 Hvězdárna Úpice"),
                          QString::fromUtf8("R mez. 5 Hvězdárna Úpice"),
                          QString::fromUtf8("k·r 042 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("R mez. 042 Lidová hvězdárna Žďár")}));
    QCOMPARE(chart.lines[0].points, (QList<QPointF>{{mid(2023, 1), 100 * 0.8}}));
    QCOMPARE(chart.lines[1].points, (QList<QPointF>{{mid(2023, 1), 80}}));
    // 042's months times the k of their year: 1.5 in 2022, 0.75 in 2023.
    // February has a mean of r but no international day: its k·r stands,
    // its international mean has no point; December's r of 0 stays 0.
    QCOMPARE(chart.lines[2].points,
             (QList<QPointF>{
                 {mid(2022, 11), 60}, {mid(2022, 12), 0}, {mid(2023, 1), 45}, {mid(2023, 2), 15}}));
    QCOMPARE(chart.lines[3].points,
             (QList<QPointF>{{mid(2022, 11), 45}, {mid(2022, 12), 30}, {mid(2023, 1), 50}}));
    // Each station's pair shares its place; the international line is the
    // reference.
    QCOMPARE(chart.lines[0].station, 0);
    QCOMPARE(chart.lines[1].station, 0);
    QCOMPARE(chart.lines[2].station, 1);
    QCOMPARE(chart.lines[3].station, 1);
    QVERIFY(!chart.lines[0].reference);
    QVERIFY(chart.lines[1].reference);
    QVERIFY(!chart.lines[2].reference);
    QVERIFY(chart.lines[3].reference);
    QCOMPARE(chart.valueTitle, QStringLiteral("R"));
    QCOMPARE(chart.values.max, 100.0);
    QCOMPARE(chart.values.interval, 20.0);
    QCOMPARE(chart.values.decimals, 0);
}

void TestComparisonModel::coefficientChartStepsAtTheYear() {
    const TimeChartData chart = coefficientChartData(comparedRows());
    QCOMPARE(lineNames(chart),
             (QStringList{QString::fromUtf8("k 5 Hvězdárna Úpice"),
                          QString::fromUtf8("k za rok 5 Hvězdárna Úpice"),
                          QString::fromUtf8("k 042 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("k za rok 042 Lidová hvězdárna Žďár")}));
    // The time axis: November 2022 to February 2023, by months, each tick
    // 60 hours past the month's start. The year's k reaches from the axis's
    // start to its end, stepping at New Year.
    const qreal start = at(2022, 11, 3, 12);
    const qreal end = at(2023, 3, 3, 12);
    QCOMPARE(qreal(chart.time.min.toMSecsSinceEpoch()), start);
    QCOMPARE(qreal(chart.time.max.toMSecsSinceEpoch()), end);
    QCOMPARE(chart.lines[0].points, (QList<QPointF>{{mid(2023, 1), 0.8}}));
    QCOMPARE(chart.lines[1].points, (QList<QPointF>{{at(2023, 1, 1), 0.8}, {end, 0.8}}));
    // December (a sum of r of 0) and February (no day) have no month's k.
    QCOMPARE(chart.lines[2].points, (QList<QPointF>{{mid(2022, 11), 1.125}, {mid(2023, 1), 0.75}}));
    QCOMPARE(
        chart.lines[3].points,
        (QList<QPointF>{{start, 1.5}, {at(2023, 1, 1), 1.5}, {at(2023, 1, 1), 0.75}, {end, 0.75}}));
    QCOMPARE(chart.lines[3].station, 1);
    QVERIFY(chart.lines[3].reference);
    QVERIFY(!chart.lines[2].reference);
    // k near 1 gets ticks of a half, labelled with a decimal.
    QCOMPARE(chart.valueTitle, QStringLiteral("k"));
    QCOMPARE(chart.values.max, 2.0);
    QCOMPARE(chart.values.interval, 0.5);
    QCOMPARE(chart.values.decimals, 1);
}

// A year whose sum of r is 0 has no k: the step line ends before it and
// begins again after it, two lines of one name.
void TestComparisonModel::yearWithoutCoefficientBreaksTheStep() {
    const std::vector<OverviewRow> rows = {
        row(QStringLiteral("042"), Zdar, 2020, 6, 50.0, compared(2, 100, 100)),
        row(QStringLiteral("042"), Zdar, 2021, 6, 0.0, compared(1, 10, 0)),
        row(QStringLiteral("042"), Zdar, 2022, 6, 40.0, compared(1, 60, 40)),
        row(QStringLiteral("042"), Zdar, 2023, 6, 50.0, compared(1, 100, 50)),
    };
    const TimeChartData chart = coefficientChartData(rows);
    const QString name = QString::fromUtf8("k za rok 042 Lidová hvězdárna Žďár");
    QCOMPARE(lineNames(chart),
             (QStringList{QString::fromUtf8("k 042 Lidová hvězdárna Žďár"), name, name}));
    const qreal start = qreal(chart.time.min.toMSecsSinceEpoch());
    const qreal end = qreal(chart.time.max.toMSecsSinceEpoch());
    QCOMPARE(chart.lines[1].points, (QList<QPointF>{{start, 1.0}, {at(2021, 1, 1), 1.0}}));
    QCOMPARE(chart.lines[2].points, (QList<QPointF>{{at(2022, 1, 1), 1.5},
                                                    {at(2023, 1, 1), 1.5},
                                                    {at(2023, 1, 1), 2.0},
                                                    {at(2024, 1, 1), 2.0}}));
    QVERIFY(at(2024, 1, 1) < end);
    QCOMPARE(chart.lines[1].station, chart.lines[2].station);
    // The months' k: 2021 has none.
    QCOMPARE(chart.lines[0].points.size(), 3);
    // The comparison scales by the year's k: 2021's month has no k·r.
    const TimeChartData comparison = comparisonChartData(rows);
    QCOMPARE(comparison.lines[0].points,
             (QList<QPointF>{{mid(2020, 6), 50}, {mid(2022, 6), 60}, {mid(2023, 6), 100}}));
    QCOMPARE(comparison.lines[1].points.size(), 4);
}

// A station's year is summed once, over its months whatever blanks are
// around its number; another number of the same value is another station.
void TestComparisonModel::oneStationsYearWhateverItsNumbersBlanks() {
    const std::vector<OverviewRow> rows = {
        row(QStringLiteral(" 042"), Zdar, 2022, 11, 40.0, compared(2, 90, 80)),
        row(QStringLiteral("42"), Zdar, 2022, 11, 30.0, compared(1, 10, 20)),
        row(QStringLiteral("7"), Upice, 2022, 11, 10.0, std::nullopt),
        row(QStringLiteral("042"), Zdar, 2022, 12, 20.0, compared(1, 30, 40)),
        row(QStringLiteral("042 "), Zdar, 2023, 1, 60.0, compared(3, 150, 200)),
    };
    QStringList years;
    for (const StationYearComparison &year : stationYearComparisons(rows)) {
        years << QStringLiteral("%1 %2: %3 %4 %5")
                     .arg(year.stationNumber)
                     .arg(year.year)
                     .arg(year.total.days)
                     .arg(year.total.sumInternational)
                     .arg(year.total.sumR);
    }
    QCOMPARE(years, (QStringList{QStringLiteral("042 2022: 3 120 120"),
                                 QStringLiteral("042 2023: 3 150 200"),
                                 QStringLiteral("42 2022: 1 10 20")}));
    // Both charts take those years' k.
    const TimeChartData coefficients = coefficientChartData(rows);
    QCOMPARE(lineNames(coefficients),
             (QStringList{QString::fromUtf8("k 042 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("k za rok 042 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("k 42 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("k za rok 42 Lidová hvězdárna Žďár")}));
    QCOMPARE(coefficients.lines[1].points.front().y(), 1.0);
    QCOMPARE(coefficients.lines[1].points.back().y(), 0.75);
    QCOMPARE(coefficients.lines[3].points.front().y(), 0.5);
    const TimeChartData comparison = comparisonChartData(rows);
    QCOMPARE(comparison.lines[0].points,
             (QList<QPointF>{{mid(2022, 11), 40.0}, {mid(2022, 12), 20.0}, {mid(2023, 1), 45.0}}));
    QCOMPARE(comparison.lines[2].points, (QList<QPointF>{{mid(2022, 11), 15.0}}));
}

void TestComparisonModel::chartsFollowTheMonthlyChartsTime() {
    const std::vector<OverviewRow> rows = comparedRows();
    const TimeChartData monthly = monthlyChartData(rows);
    for (const TimeChartData &chart : {comparisonChartData(rows), coefficientChartData(rows)}) {
        QCOMPARE(chart.time.min, monthly.time.min);
        QCOMPARE(chart.time.max, monthly.time.max);
        QCOMPARE(chart.time.tickCount, monthly.time.tickCount);
        QCOMPARE(chart.time.format, monthly.time.format);
        QCOMPARE(chart.timeTitle, QStringLiteral("Měsíc/rok"));
        QVERIFY(chart.timeLabelled);
    }
    // Over more than two years the axis counts years, as the monthly chart's.
    std::vector<OverviewRow> years = rows;
    years.push_back(row(QStringLiteral("5"), Upice, 2025, 3, 10.0, compared(1, 10, 10)));
    const TimeChartData comparison = comparisonChartData(years);
    QCOMPARE(comparison.time.min, monthlyChartData(years).time.min);
    QCOMPARE(comparison.timeTitle, QStringLiteral("Rok"));
}

void TestComparisonModel::rowsWithoutASeriesGiveNoLines() {
    std::vector<OverviewRow> rows = comparedRows();
    for (OverviewRow &r : rows)
        r.international.reset();
    for (const TimeChartData &chart : {comparisonChartData(rows), coefficientChartData(rows)}) {
        QVERIFY(chart.lines.empty());
        QVERIFY(chart.timeLabelled);
    }
    // Without a protocol, the year given, unlabelled, as the other charts.
    const TimeChartData empty = coefficientChartData({}, QDate(2025, 6, 30));
    QVERIFY(empty.lines.empty());
    QVERIFY(!empty.timeLabelled);
    QCOMPARE(empty.time.firstTick(), QDate(2025, 1, 3));
    QCOMPARE(empty.values.decimals, 1);
}

void TestComparisonModel::summaryCountsTheDaysCompared_data() {
    QTest::addColumn<int>("rows"); // 0 comparedRows(), 1 without 5's provisional
                                   // month, 2 none compared, 3 only provisional days
    QTest::addColumn<QString>("text");
    // comparedRows(): 2 + 1 + 2 + 3 days, one of them provisional.
    QTest::newRow("some provisional")
        << 0
        << QString::fromUtf8("Dnů pozorování s mezinárodním číslem: 8, z toho s předběžnou "
                             "hodnotou: 1 (soubor SN_d_tot_V2.0.csv).");
    QTest::newRow("all definitive")
        << 1
        << QString::fromUtf8("Dnů pozorování s mezinárodním číslem: 6, všechny s definitivní "
                             "hodnotou (soubor SN_d_tot_V2.0.csv).");
    QTest::newRow("none compared") << 2
                                   << QString::fromUtf8("Žádný den pozorování nemá mezinárodní "
                                                        "číslo (soubor SN_d_tot_V2.0.csv).");
    QTest::newRow("all provisional")
        << 3
        << QString::fromUtf8("Dnů pozorování s mezinárodním číslem: 2, všechny s předběžnou "
                             "hodnotou (soubor SN_d_tot_V2.0.csv).");
}

void TestComparisonModel::summaryCountsTheDaysCompared() {
    QFETCH(int, rows);
    QFETCH(QString, text);
    std::vector<OverviewRow> compared = comparedRows();
    if (rows == 1)
        compared.erase(compared.begin() + 2);
    if (rows == 2) {
        for (OverviewRow &r : compared)
            r.international = InternationalComparison();
    }
    if (rows == 3)
        compared = {row(QStringLiteral("5"), Upice, 2023, 1, 100.0, ::compared(2, 160, 200, 2))};
    QCOMPARE(comparisonSummary(compared, QStringLiteral("SN_d_tot_V2.0.csv")), text);
}

QTEST_GUILESS_MAIN(TestComparisonModel)
#include "tst_comparisonmodel.moc"
