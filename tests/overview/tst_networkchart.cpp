// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/overviewarchive.h"
#include "common/tempfolder.h"
#include "overview/comparisonseries.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

// The charts of a network: the stations chosen, each with lines of its own
// up to ten, and beyond that the stations' monthly mean with its quartiles.

namespace {

qreal mid(int year, int month) {
    return qreal(QDateTime(QDate(year, month, 15), QTime(12, 0)).toMSecsSinceEpoch());
}

OverviewRow row(int station, int year, int month, std::optional<double> r,
                std::optional<double> north = {}, std::optional<double> south = {}) {
    OverviewRow row;
    row.fileName = QStringLiteral("%1%2_%3.csv").arg(year).arg(month).arg(station);
    // The blanks around a number are no part of the station.
    row.stationNumber = QStringLiteral(" %1").arg(overviewarchive::networkNumber(station));
    row.stationName = QStringLiteral("Hvězdárna %1").arg(station);
    row.year = year;
    row.month = month;
    row.means[std::size_t(MeanR)] = r;
    row.means[std::size_t(MeanRNorth)] = north;
    row.means[std::size_t(MeanRSouth)] = south;
    return row;
}

// 151 stations: in January 2020 station s has r = s; in February only
// stations 1 to 20 observed, r = 2s; in March stations 1 to 11 have r = 10,
// and station 5 has two files of the month, 10 and 30; station 151 has no r
// in any month but January's.
std::vector<OverviewRow> network() {
    std::vector<OverviewRow> rows;
    for (int s = 1; s <= 151; ++s)
        rows.push_back(row(s, 2020, 1, s, s / 2.0, s / 4.0));
    for (int s = 1; s <= 20; ++s)
        rows.push_back(row(s, 2020, 2, 2 * s, s, std::nullopt));
    for (int s = 1; s <= 11; ++s)
        rows.push_back(row(s, 2020, 3, 10));
    rows.push_back(row(5, 2020, 3, 30));
    rows.push_back(row(151, 2020, 4, std::nullopt));
    return rows;
}

StationChoice stationsFromTo(int first, int last) {
    StationChoice chosen;
    for (int s = first; s <= last; ++s)
        chosen.insert(overviewarchive::networkNumber(s));
    return chosen;
}

QStringList lineNames(const ChartData &chart) {
    QStringList names;
    for (const ChartLine &line : chart.lines)
        names << line.name;
    return names;
}

} // namespace

class TestNetworkChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spreadOfAMonth_data();
    void spreadOfAMonth();
    void networkMeanAndBandOf151Stations();
    void chosenStationsOnly_data();
    void chosenStationsOnly();
    void hemispheresOfTheNetwork();
    void comparisonOfTheNetwork();
    void archiveOf151StationsRead();
};

void TestNetworkChart::spreadOfAMonth_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("one station") << QList<double>{42} << 42.0 << 42.0 << 42.0;
    QTest::newRow("two") << QList<double>{10, 20} << 15.0 << 12.5 << 17.5;
    QTest::newRow("five, in any order") << QList<double>{5, 1, 4, 2, 3} << 3.0 << 2.0 << 4.0;
    QTest::newRow("four, between values") << QList<double>{1, 2, 3, 4} << 2.5 << 1.75 << 3.25;
    // One bad station moves the mean far, the band hardly.
    QTest::newRow("one far off") << QList<double>{10, 11, 12, 13, 500} << 109.2 << 11.0 << 13.0;
}

void TestNetworkChart::spreadOfAMonth() {
    QFETCH(QList<double>, values);
    QFETCH(double, mean);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const MonthSpread spread = monthSpread(std::vector<double>(values.begin(), values.end()));
    QCOMPARE(spread.mean, mean);
    QCOMPARE(spread.lower, lower);
    QCOMPARE(spread.upper, upper);
}

void TestNetworkChart::networkMeanAndBandOf151Stations() {
    const std::vector<OverviewRow> rows = network();
    const TimeChartData chart = monthlyChartData(rows);
    // One line and its band, for the 151 stations with an r.
    QCOMPARE(lineNames(chart), QStringList{QStringLiteral("Průměr 151 stanic")});
    QCOMPARE(chart.bands.size(), std::size_t(1));
    const ChartBand &band = chart.bands.front();
    QCOMPARE(band.name, QStringLiteral("Dolní až horní kvartil"));
    QCOMPARE(band.line, 0);
    const QList<QPointF> &mean = chart.lines.front().points;
    // April has no r at all: no point.
    QCOMPARE(mean.size(), 3);
    QCOMPARE(band.lower.size(), 3);
    QCOMPARE(band.upper.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(mean[i].x(), mid(2020, i + 1));
        QCOMPARE(band.lower[i].x(), mean[i].x());
        QCOMPARE(band.upper[i].x(), mean[i].x());
    }
    // January: 1 to 151, the quartiles a quarter and three quarters of the
    // way along the 150 steps between them.
    QCOMPARE(mean[0].y(), 76.0);
    QCOMPARE(band.lower[0].y(), 38.5);
    QCOMPARE(band.upper[0].y(), 113.5);
    // February: the 20 stations that observed, 2 to 40.
    QCOMPARE(mean[1].y(), 21.0);
    QCOMPARE(band.lower[1].y(), 11.5);
    QCOMPARE(band.upper[1].y(), 30.5);
    // March: station 5 once, with 20, the mean of its two files.
    QCOMPARE(mean[2].y(), 120.0 / 11);
    QCOMPARE(band.lower[2].y(), 10.0);
    QCOMPARE(band.upper[2].y(), 10.0);
    // The value axis reaches above the band.
    QVERIFY(chart.values.max > 113.5);
    QCOMPARE(chart.time.min.date(), QDate(2020, 1, 3));
}

void TestNetworkChart::chosenStationsOnly_data() {
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("bands");
    // Up to ten stations, a line each; their names whole.
    QTest::newRow("ten") << 10
                         << QStringList{"001 Hvězdárna 1", "002 Hvězdárna 2", "003 Hvězdárna 3",
                                        "004 Hvězdárna 4", "005 Hvězdárna 5", "006 Hvězdárna 6",
                                        "007 Hvězdárna 7", "008 Hvězdárna 8", "009 Hvězdárna 9",
                                        "010 Hvězdárna 10"}
                         << 0;
    QTest::newRow("eleven") << 11 << QStringList{QStringLiteral("Průměr 11 stanic")} << 1;
    QTest::newRow("a hundred") << 100 << QStringList{QStringLiteral("Průměr 100 stanic")} << 1;
    QTest::newRow("none") << 0 << QStringList{} << 0;
}

void TestNetworkChart::chosenStationsOnly() {
    QFETCH(int, last);
    QFETCH(QStringList, names);
    QFETCH(int, bands);
    const std::vector<OverviewRow> rows = network();
    const TimeChartData chart = monthlyChartData(rows, stationsFromTo(1, last));
    QCOMPARE(lineNames(chart), names);
    QCOMPARE(int(chart.bands.size()), bands);
    // The time axis is the archive's whatever the choice.
    QCOMPARE(chart.time.min, monthlyChartData(rows).time.min);
    QCOMPARE(chart.time.max, monthlyChartData(rows).time.max);
    QVERIFY(chart.timeLabelled);
    if (last == 100) {
        // January of stations 1 to 100 alone.
        QCOMPARE(chart.lines.front().points.front().y(), 50.5);
        QCOMPARE(chart.bands.front().lower.front().y(), 25.75);
        QCOMPARE(chart.bands.front().upper.front().y(), 75.25);
    }
    if (last == 10) {
        // Station 5: January, February and both files of March.
        QCOMPARE(
            chart.lines[4].points,
            (QList<QPointF>{
                {mid(2020, 1), 5}, {mid(2020, 2), 10}, {mid(2020, 3), 10}, {mid(2020, 3), 30}}));
    }
}

void TestNetworkChart::hemispheresOfTheNetwork() {
    const TimeChartData chart = hemisphereChartData(network(), stationsFromTo(2, 151));
    // The halves' lines, north first, each with its band; 150 stations had
    // a north or a south value in some month.
    QCOMPARE(lineNames(chart), (QStringList{QStringLiteral("r Nor. průměr 150 stanic"),
                                            QStringLiteral("r Sou. průměr 150 stanic")}));
    QCOMPARE(chart.bands.size(), std::size_t(2));
    QCOMPARE(chart.bands[0].name, QStringLiteral("r Nor. dolní až horní kvartil"));
    QCOMPARE(chart.bands[0].line, 0);
    QCOMPARE(chart.bands[1].name, QStringLiteral("r Sou. dolní až horní kvartil"));
    QCOMPARE(chart.bands[1].line, 1);
    // January of stations 2 to 151: north s / 2, south s / 4.
    QCOMPARE(chart.lines[0].points.front().y(), 76.5 / 2);
    QCOMPARE(chart.lines[1].points.front().y(), 76.5 / 4);
    // February has north values only, of stations 2 to 20.
    QCOMPARE(chart.lines[0].points.size(), 2);
    QCOMPARE(chart.lines[0].points[1].y(), 11.0);
    QCOMPARE(chart.lines[1].points.size(), 1);
    QCOMPARE(chart.bands[1].upper.size(), 1);
}

// The comparison of many stations: their mean k·r with its band against the
// stations' mean international number, and the months' k against the year's
// k of the network's days together.
void TestNetworkChart::comparisonOfTheNetwork() {
    std::vector<OverviewRow> rows;
    for (int s = 1; s <= 12; ++s) {
        for (int month = 1; month <= 2; ++month) {
            // Station s: r = 10 on s days a month, the international number
            // 20 in January and 10 in February on those days: k of its
            // year 1.5, of its months 2 and 1.
            OverviewRow r = row(s, 2021, month, 10);
            InternationalComparison compared;
            compared.days = s;
            compared.sumR = 10 * s;
            compared.sumInternational = (month == 1 ? 20 : 10) * s;
            r.international = compared;
            rows.push_back(r);
        }
    }
    const TimeChartData comparison = comparisonChartData(rows, stationsFromTo(1, 12));
    QCOMPARE(lineNames(comparison), (QStringList{QStringLiteral("k·r průměr 12 stanic"),
                                                 QStringLiteral("R mez. průměr 12 stanic")}));
    QCOMPARE(comparison.bands.size(), std::size_t(1));
    QVERIFY(!comparison.lines[0].reference);
    QVERIFY(comparison.lines[1].reference);
    QCOMPARE(comparison.lines[0].points,
             (QList<QPointF>{{mid(2021, 1), 15.0}, {mid(2021, 2), 15.0}}));
    QCOMPARE(comparison.lines[1].points,
             (QList<QPointF>{{mid(2021, 1), 20.0}, {mid(2021, 2), 10.0}}));
    const TimeChartData coefficient = coefficientChartData(rows, stationsFromTo(1, 12));
    QCOMPARE(lineNames(coefficient), (QStringList{QStringLiteral("k průměr 12 stanic"),
                                                  QStringLiteral("k za rok 12 stanic")}));
    QCOMPARE(coefficient.bands.size(), std::size_t(1));
    QCOMPARE(coefficient.lines[0].points,
             (QList<QPointF>{{mid(2021, 1), 2.0}, {mid(2021, 2), 1.0}}));
    QVERIFY(coefficient.lines[1].reference);
    QCOMPARE(coefficient.lines[1].points.size(), 2);
    QCOMPARE(coefficient.lines[1].points[0].y(), 1.5);
    QCOMPARE(coefficient.lines[1].points[1].y(), 1.5);
    // Two of the stations: a line each again.
    const TimeChartData two = comparisonChartData(rows, stationsFromTo(3, 4));
    QCOMPARE(two.lines.size(), std::size_t(4));
    QVERIFY(two.bands.empty());
}

// The real files of 151 stations over a year, read as the window reads them:
// each month's mean is the mean of networkR over the stations observing.
void TestNetworkChart::archiveOf151StationsRead() {
    QTemporaryDir dir;
    VERIFY_TEMP_FOLDER(dir);
    constexpr int Months = 12;
    overviewarchive::writeNetwork(dir.path(), 151, 2022, Months);
    const Overview overview = readOverview(dir.path());
    QVERIFY(overview.passedOver.empty());
    const TimeChartData chart = monthlyChartData(overview.rows);
    QCOMPARE(lineNames(chart), QStringList{QStringLiteral("Průměr 151 stanic")});
    const QList<QPointF> &mean = chart.lines.front().points;
    QCOMPARE(mean.size(), Months);
    for (int m = 0; m < Months; ++m) {
        // Station s observes from month (s - 1) % 12 on.
        std::vector<double> values;
        for (int s = 1; s <= 151; ++s) {
            if ((s - 1) % 12 <= m)
                values.push_back(overviewarchive::networkR(s, m));
        }
        const double expected =
            std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
        QCOMPARE(mean[m].x(), mid(2022, m + 1));
        QCOMPARE(mean[m].y(), expected);
    }
    // Two stations, a line each, named as the register names them.
    const TimeChartData first = monthlyChartData(overview.rows, stationsFromTo(1, 2));
    QCOMPARE(first.lines.size(), std::size_t(2));
    QVERIFY2(first.lines[0].name.startsWith(QStringLiteral("001 ")),
             qPrintable(first.lines[0].name));
    QCOMPARE(first.lines[0].points.size(), Months);
    QCOMPARE(first.lines[1].points.size(), Months - 1);
}

QTEST_GUILESS_MAIN(TestNetworkChart)
#include "tst_networkchart.moc"
