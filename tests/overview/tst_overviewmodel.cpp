// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/axislabels.h"
#include "common/files.h"
#include "common/overviewarchive.h"
#include "common/tempfolder.h"
#include "overview/chartaxes.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"
#include "overview/overviewtable.h"
#include "protocol/gridmodel.h"
#include "protocol/summation.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using overviewarchive::protocol;
using overviewarchive::Upice;
using protocolfiles::Protocol;

namespace {

// Checks the data behind the overview's table and charts by comparing it, mostly as displayed
// text, with written-out expectations. Several tests fill an empty temporary folder with protocol
// files, read it back through readOverview and hand the rows to the table model or to a chart
// function; the others build rows or a GridModel in memory. Functions ending in _data supply the
// rows for the test of the same name, which picks them up with QFETCH. QCOMPARE and QVERIFY leave
// the function when they fail, so the size checks have to stand before the indexing that relies on
// them.
QStringList rowTexts(const QAbstractItemModel &model, int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Reads through the model it is given, so a sorting proxy yields its sorted order and the source
// model its own.
QStringList columnTexts(const QAbstractItemModel &model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Returns the first column whose caption matches exactly, or -1. The comparison heeds case, which
// matters because "f" and "F" are captions of two different columns.
int columnOf(const QAbstractItemModel &model, const QString &caption) {
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.headerData(column, Qt::Horizontal).toString() == caption)
            return column;
    }
    return -1;
}

// A chart point's x is milliseconds since the epoch. The date is taken in the local time zone, so
// a point made near midnight in another zone could come out as the neighbouring day.
QDate pointDate(const QPointF &point) {
    return QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date();
}

// The pointer leads into chart.lines, so it is valid only while that chart lives and its lines are
// left alone. The first of several lines with one name wins, and an unknown name gives nullptr,
// which callers here avoid by asking only for names taken from the same chart.
const ChartLine *lineNamed(const ChartData &chart, const QString &name) {
    for (const ChartLine &line : chart.lines) {
        if (line.name == name)
            return &line;
    }
    return nullptr;
}

QStringList lineNames(const ChartData &chart) {
    QStringList names;
    for (const ChartLine &line : chart.lines)
        names << line.name;
    return names;
}

// A row of the overview as readOverview would give it.
OverviewRow row(const QString &file, const QString &number, std::optional<double> r = {}) {
    // Inside the body this local hides the function of the same name. Year and month are the same
    // for all rows made here, so they can't influence a sort.
    OverviewRow row;
    row.fileName = file;
    row.stationNumber = number;
    row.year = 2023;
    row.month = 4;
    row.means[std::size_t(MeanR)] = r;
    return row;
}

} // namespace

// What the overview window shows, made without a widget: the table's model
// and its sorting over a real folder of protocol files, the charts' lines and
// their axes.
class TestOverviewModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup by name around each test function, and again around each data
    // row, so no test sees files written by another.
    void init();
    void cleanup();

    void tableHasARowPerProtocol_data();
    void tableHasARowPerProtocol();
    void meansRoundedAsTheSheetRoundsThem_data();
    void meansRoundedAsTheSheetRoundsThem();
    void captionsAsTheGrid();
    void stationNumbersSortAsTheOverviewOrdersThem();
    void emptyCellsEndBelowBothWays_data();
    void emptyCellsEndBelowBothWays();
    void chosenStationsAloneInTheTable();

    void monthlyChartHasALinePerStation();
    void hemisphereChartPairsTheHalves();
    void timeAxisSpansTheArchive();
    void timeAxisWithoutProtocols();
    void dayChartTakesWholeNumbersOfTheSheet();
    void dayChartLastDay_data();
    void dayChartLastDay();

private:
    Overview readArchive();

    // Set by init and released by cleanup; a method that uses it must run between the two.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestOverviewModel::init() {
    dir = std::make_unique<QTemporaryDir>();
    VERIFY_TEMP_FOLDER(*dir);
}

// Destroying the QTemporaryDir also removes the folder and the files written into it.
void TestOverviewModel::cleanup() {
    dir.reset();
}

// Writes the shared sample archive into the current test's folder and reads it back, so the rows
// have passed through real files. A test that calls this finds the archive's five protocols beside
// whatever it wrote itself.
Overview TestOverviewModel::readArchive() {
    overviewarchive::write(dir->path());
    return readOverview(dir->path());
}

void TestOverviewModel::tableHasARowPerProtocol_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    // File, station, number, year, month, days, then g f r gc fc rc F r Nor.
    // r Sou. Oc Obr. Q, then the impossible days (the two of May 2023 have
    // spots fewer than groups, and fc above f).
    QTest::newRow("three days") << 0
                                << QStringList{"202103_042.csv",
                                               QString::fromUtf8("Lidová hvězdárna Žďár"),
                                               "042",
                                               "2021",
                                               "3",
                                               "3",
                                               "2,0",
                                               "5,7",
                                               "25,7",
                                               "1,0",
                                               "2,0",
                                               "12,0",
                                               "3,0",
                                               "16,7",
                                               "9,0",
                                               "4,0",
                                               "5,0",
                                               "6,0",
                                               "0"};
    QTest::newRow("no station name") << 1 << QStringList{"202104_117.csv",
                                                         "",
                                                         "117",
                                                         "2021",
                                                         "4",
                                                         "1",
                                                         "3,0",
                                                         "3,0",
                                                         "33,0",
                                                         "1,0",
                                                         "2,0",
                                                         "12,0",
                                                         "3,0",
                                                         "33,0",
                                                         "0,0",
                                                         "4,0",
                                                         "5,0",
                                                         "6,0",
                                                         "0"};
    QTest::newRow("one hemisphere empty") << 2
                                          << QStringList{"202207_042.csv",
                                                         QString::fromUtf8("Lidová hvězdárna Žďár"),
                                                         "042",
                                                         "2022",
                                                         "7",
                                                         "1",
                                                         "4,0",
                                                         "10,0",
                                                         "50,0",
                                                         "1,0",
                                                         "2,0",
                                                         "12,0",
                                                         "3,0",
                                                         "50,0",
                                                         "",
                                                         "4,0",
                                                         "5,0",
                                                         "6,0",
                                                         "0"};
    QTest::newRow("two days") << 3
                              << QStringList{"202305_5.csv",
                                             QString::fromUtf8("Hvězdárna Úpice"),
                                             "5",
                                             "2023",
                                             "5",
                                             "2",
                                             "8,0",
                                             "0,0",
                                             "80,0",
                                             "1,0",
                                             "2,0",
                                             "12,0",
                                             "3,0",
                                             "45,0",
                                             "35,0",
                                             "4,0",
                                             "5,0",
                                             "6,0",
                                             "2"};
    QTest::newRow("not observed") << 4
                                  << QStringList{"202312_042.csv",
                                                 QString::fromUtf8("Lidová hvězdárna Žďár"),
                                                 "042",
                                                 "2023",
                                                 "12",
                                                 "0",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "0"};
}

void TestOverviewModel::tableHasARowPerProtocol() {
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    OverviewTableModel model;
    model.setRows(readArchive().rows);
    // The archive also holds vypis.csv, which is no protocol and must not become a row.
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(rowTexts(model, row), texts);
}

// Means that end in a 5 in the second place: the table and the sheet's
// "Prům." row must show one figure for them, whichever way the halves go.
void TestOverviewModel::meansRoundedAsTheSheetRoundsThem_data() {
    // Each list holds 20 whole numbers, so the mean moves in steps of 0.05 and can end in a 5 in
    // the second place. The inner parentheses are needed: without them the appended number would
    // be streamed as the next column of the test data.
    QTest::addColumn<QList<int>>("r");
    QTest::addColumn<QString>("shown");
    // 19 · 63 + 66 = 1263, and 1263 / 20 = 63.15.
    QTest::newRow("63.15") << (QList<int>(19, 63) << 66) << "63,2";
    QTest::newRow("1.95") << (QList<int>(19, 2) << 1) << "2,0";
    // 13 · 12 + 7 · 11 = 233, and 233 / 20 = 11.65. This half goes down, while 63.15 and 1.95 go
    // up, so neither plain rounding up nor rounding down satisfies all the rows.
    QTest::newRow("11.65") << (QList<int>(13, 12) << QList<int>(7, 11)) << "11,6";
    QTest::newRow("1.55") << (QList<int>(11, 2) << QList<int>(9, 1)) << "1,5";
}

// Sends the same numbers down two paths: through a protocol file and readOverview into the table,
// and through a GridModel and runSummation into the sheet's average row. Both results are compared
// with one expected text, so the two roundings can't drift apart unnoticed.
void TestOverviewModel::meansRoundedAsTheSheetRoundsThem() {
    QFETCH(QList<int>, r);
    QFETCH(QString, shown);
    Protocol file = protocol(Upice, "5", 6, 2023, {});
    GridModel month;
    for (int day = 1; day <= r.size(); ++day) {
        const QByteArray value = QByteArray::number(r[day - 1]);
        // The semicolons put the value in the fifth field, matching column 5 of the grid below,
        // and "9" in the first, matching column 1. Days count from 1, the list from 0.
        file.days[day] = "9;30;;;" + value;
        month.setText(1, GridModel::FirstDayRow + day - 1, QStringLiteral("9"));
        month.setText(5, GridModel::FirstDayRow + day - 1, QString::fromLatin1(value));
    }
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("202306_5.csv")), protocolfiles::bytes(file)));
    // The average row is filled by this call, so it has to come after all the days are set and
    // before the text is read.
    runSummation(month, GridModel::AverageRow, QStringLiteral("6"), QStringLiteral("2023"));
    QCOMPARE(month.text(5, GridModel::AverageRow), shown);

    OverviewTableModel model;
    model.setRows(readOverview(dir->path()).rows);
    // The sample archive isn't written in this test, so the folder holds just the one file.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, columnOf(model, QStringLiteral("r"))).data().toString(), shown);
}

void TestOverviewModel::captionsAsTheGrid() {
    OverviewTableModel model;
    model.setRows(readArchive().rows);
    QStringList captions;
    for (int column = 0; column < model.columnCount(); ++column)
        captions << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QStringList expected{QStringLiteral("Soubor"), QStringLiteral("Stanice"),
                         QStringLiteral("Číslo"),  QStringLiteral("Rok"),
                         QStringLiteral("Měsíc"),  QStringLiteral("Dny")};
    for (int c = 3; c <= 14; ++c)
        expected << ColumnCaptions[std::size_t(c)];
    expected << QStringLiteral("Nemožné\ndny");
    QCOMPARE(captions, expected);
    QCOMPARE(expected.mid(6, 3), (QStringList{"g", "f", "r"}));
    QCOMPARE(model
                 .headerData(OverviewTableModel::FirstMeanColumn + MeanR, Qt::Horizontal,
                             Qt::ToolTipRole)
                 .toString(),
             QStringLiteral("Měsíční průměr sloupce „r“"));
}

// "Číslo" sorted up gives the order the overview reads a month's stations in:
// digits alone by their value and before any other text ("$10" is no number
// here, though the grid reads it as one), equal values by their text.
void TestOverviewModel::stationNumbersSortAsTheOverviewOrdersThem() {
    const QStringList numbers{QStringLiteral("117"), QStringLiteral("ABC"),  QStringLiteral("042"),
                              QStringLiteral("$10"), QStringLiteral("1234"), QStringLiteral("5"),
                              QStringLiteral("42"),  QStringLiteral("Č-1"),  QStringLiteral("0x2")};
    for (const QString &number : numbers) {
        // All the files have the same month and year, so the station number alone decides the
        // order in which they are read.
        Protocol p = protocol(Upice, number.toLatin1(), 4, 2023, {});
        // Latin-1 has no Č, so toLatin1 would lose it. The byte 0xC8 is put in directly, and
        // reading the file must turn it back into "Č-1".
        if (number == QStringLiteral("Č-1"))
            p.number = "\xc8-1";
        // The names s0.csv to s8.csv follow the unsorted list and say nothing of the station, so
        // the expected order can't come from the file names.
        QVERIFY(writeBytes(dir->filePath(QStringLiteral("s%1.csv").arg(numbers.indexOf(number))),
                           protocolfiles::bytes(p)));
    }
    const Overview overview = readOverview(dir->path());
    // Makes sure that none of the odd numbers caused its file to be passed over.
    QCOMPARE(overview.rows.size(), std::size_t(numbers.size()));
    QStringList read;
    for (const OverviewRow &r : overview.rows)
        read << r.stationNumber;
    // By value 5 < 42 < 117 < 1234, and "042" precedes "42" because their values are equal and the
    // text decides. The remaining four follow by their characters: "$", "0", "A", "Č".
    const QStringList expected{
        QStringLiteral("5"),   QStringLiteral("042"),  QStringLiteral("42"),
        QStringLiteral("117"), QStringLiteral("1234"), QStringLiteral("$10"),
        QStringLiteral("0x2"), QStringLiteral("ABC"),  QStringLiteral("Č-1")};
    QCOMPARE(read, expected);

    // The table gets the rows in another order and sorts them back.
    std::vector<OverviewRow> shuffled(overview.rows.rbegin(), overview.rows.rend());
    OverviewTableModel model;
    model.setRows(shuffled);
    OverviewSortModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(OverviewTableModel::NumberColumn, Qt::AscendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::NumberColumn), expected);
    sorted.sort(OverviewTableModel::NumberColumn, Qt::DescendingOrder);
    // Descending is the exact reverse only because no number here is blank and no two are wholly
    // equal; "042" and "42" still differ by their text.
    QStringList descending = expected;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(columnTexts(sorted, OverviewTableModel::NumberColumn), descending);
}

void TestOverviewModel::emptyCellsEndBelowBothWays_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Rows a to e. "07" and "7" are one value, and "07" the first by its
    // text; equal means tie and keep the rows' order whichever way.
    QTest::newRow("station number")
        << int(OverviewTableModel::NumberColumn) << QStringList{"d", "b", "a", "c", "e"}
        << QStringList{"a", "b", "d", "c", "e"};
    // Rows b and d share the mean 12.5 and stay in that order in both directions, with a at 50
    // after them or before them. Rows c and e have no mean and stay last.
    QTest::newRow("mean of r") << int(OverviewTableModel::FirstMeanColumn + MeanR)
                               << QStringList{"b", "d", "a", "c", "e"}
                               << QStringList{"a", "b", "d", "c", "e"};
}

void TestOverviewModel::emptyCellsEndBelowBothWays() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    OverviewTableModel model;
    // The number of row c is a single space and that of row e is empty; both must count as no
    // number. Rows b and d are given with "7" before "07", so the ascending order d, b shows that
    // the text was compared and the given order wasn't just kept.
    model.setRows({row(QStringLiteral("a"), QStringLiteral("117"), 50.0),
                   row(QStringLiteral("b"), QStringLiteral("7"), 12.5),
                   row(QStringLiteral("c"), QStringLiteral(" "), std::nullopt),
                   row(QStringLiteral("d"), QStringLiteral("07"), 12.5),
                   row(QStringLiteral("e"), QString(), std::nullopt)});
    OverviewSortModel sorted;
    sorted.setSourceModel(&model);
    // One proxy is sorted up, then down, then not at all, so each result must be free of the order
    // before it. Simply reversing the ascending order would bring the empty cells to the top.
    sorted.sort(column, Qt::AscendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), ascending);
    sorted.sort(column, Qt::DescendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), descending);
    // Unsorted again: the rows as given.
    sorted.sort(-1);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn),
             (QStringList{"a", "b", "c", "d", "e"}));
}

// The table shows the chosen stations' rows, by number without the blanks
// around it, sorted as before; every row until a choice is given.
void TestOverviewModel::chosenStationsAloneInTheTable() {
    OverviewTableModel model;
    model.setRows(
        {row("a", " 042"), row("b", "5"), row("c", "042 "), row("d", "117"), row("e", "")});
    OverviewSortModel sorted;
    sorted.setSourceModel(&model);
    QCOMPARE(sorted.rowCount(), 5);
    sorted.setChosenStations({QStringLiteral("042"), QStringLiteral("")});
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), (QStringList{"a", "c", "e"}));
    sorted.sort(OverviewTableModel::FileColumn, Qt::DescendingOrder);
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), (QStringList{"e", "c", "a"}));
    sorted.setChosenStations({});
    QCOMPARE(sorted.rowCount(), 0);
    // New rows keep the choice.
    model.setRows({row("f", "5"), row("g", "042")});
    QCOMPARE(sorted.rowCount(), 0);
    sorted.setChosenStations({QStringLiteral("5")});
    QCOMPARE(columnTexts(sorted, OverviewTableModel::FileColumn), QStringList{"f"});
}

void TestOverviewModel::monthlyChartHasALinePerStation() {
    const TimeChartData chart = monthlyChartData(readArchive().rows);
    // In station number order; a station's name is its newest file's.
    const QStringList names = lineNames(chart);
    // Station 117 has no name, so its line is called by the number alone, without a trailing
    // space.
    QCOMPARE(names, (QStringList{QString::fromUtf8("5 Hvězdárna Úpice"),
                                 QString::fromUtf8("042 Lidová hvězdárna Žďár"), "117"}));
    // The month without observations has no mean and no point.
    const QList<QPointF> p = lineNamed(chart, names[1])->points;
    // Station 042 has three protocols but two points. Each point stands on the 15th of its month.
    QCOMPARE(p.size(), 2);
    QCOMPARE(pointDate(p[0]), QDate(2021, 3, 15));
    // The chart gets the unrounded mean, 77 / 3, although the table shows 25,7.
    QCOMPARE(p[0].y(), 77.0 / 3);
    QCOMPARE(pointDate(p[1]), QDate(2022, 7, 15));
    QCOMPARE(p[1].y(), 50.0);
    const QList<QPointF> upice = lineNamed(chart, names[0])->points;
    QCOMPARE(upice.size(), 1);
    QCOMPARE(pointDate(upice[0]), QDate(2023, 5, 15));
    QCOMPARE(upice[0].y(), 80.0);
    QVERIFY(chart.values.max > 80.0);
    // The axis ends above the largest value with a whole number of steps: 80 gives 100, which is
    // five steps of 20.
    QCOMPARE(chart.values.max, 100.0);
    QCOMPARE(chart.values.interval, 20.0);
}

void TestOverviewModel::hemisphereChartPairsTheHalves() {
    const TimeChartData chart = hemisphereChartData(readArchive().rows);
    // A pair for each station, north first, stations in number order.
    QCOMPARE(lineNames(chart),
             (QStringList{QString::fromUtf8("r Nor. 5 Hvězdárna Úpice"),
                          QString::fromUtf8("r Sou. 5 Hvězdárna Úpice"),
                          QString::fromUtf8("r Nor. 042 Lidová hvězdárna Žďár"),
                          QString::fromUtf8("r Sou. 042 Lidová hvězdárna Žďár"),
                          QStringLiteral("r Nor. 117"), QStringLiteral("r Sou. 117")}));
    const QList<QPointF> north = chart.lines[2].points;
    const QList<QPointF> south = chart.lines[3].points;
    QCOMPARE(north.size(), 2);
    QCOMPARE(north[0].y(), 50.0 / 3);
    QCOMPARE(north[1].y(), 50.0);
    // July 2022 has no south value.
    QCOMPARE(south.size(), 1);
    QCOMPARE(pointDate(south[0]), QDate(2021, 3, 15));
    QCOMPARE(south[0].y(), 9.0);
    // The largest half is 50, and the axis again ends above it, at 60.
    QCOMPARE(chart.values.max, 60.0);
}

void TestOverviewModel::timeAxisSpansTheArchive() {
    const std::vector<OverviewRow> rows = readArchive().rows;
    for (const TimeChartData &chart : {monthlyChartData(rows), hemisphereChartData(rows)}) {
        // March 2021 to December 2023: the years 2021, 2022, 2023 and the end
        // of 2023, each tick early in January.
        QCOMPARE(chart.time.format, QStringLiteral("yyyy"));
        // Four ticks enclose three equal spans. From 3 January 2021 to 3 January 2024 is 1095
        // days, 365 for each span, so the ticks between also fall on 3 January.
        QCOMPARE(chart.time.tickCount, 4);
        QCOMPARE(chart.time.min.date(), QDate(2021, 1, 3));
        QCOMPARE(chart.time.max.date(), QDate(2024, 1, 3));
        QCOMPARE(chart.timeTitle, QStringLiteral("Rok"));
        QVERIFY(chart.timeLabelled);
    }
    // Months within two years are labelled with the month.
    const std::vector<OverviewRow> twoMonths(rows.begin(), rows.begin() + 2);
    // The first two rows are March and April 2021. The axis runs on to May, so that the last month
    // has its full width.
    const TimeChartData months = monthlyChartData(twoMonths);
    QCOMPARE(months.timeTitle, QStringLiteral("Měsíc/rok"));
    QCOMPARE(axisLabels(months.time), (QStringList{"3/2021", "4/2021", "5/2021"}));
}

// Without a protocol the charts stand empty over the given year, their time
// without labels.
void TestOverviewModel::timeAxisWithoutProtocols() {
    // The date passed in matters only for its year: 30 June 2025 gives an axis from January 2025
    // to January 2026.
    for (const TimeChartData &chart :
         {monthlyChartData({}, QDate(2025, 6, 30)), hemisphereChartData({}, QDate(2025, 6, 30))}) {
        QVERIFY(chart.lines.empty());
        // The axis can still produce label texts, as the checks below show; this flag alone says
        // that they are not to be shown.
        QVERIFY(!chart.timeLabelled);
        QCOMPARE(chart.time.firstTick(), QDate(2025, 1, 3));
        QCOMPARE(axisLabels(chart.time).first(), QStringLiteral("1/2025"));
        QCOMPARE(axisLabels(chart.time).last(), QStringLiteral("1/2026"));
        QCOMPARE(chart.values.max, 10.0);
    }
}

void TestOverviewModel::dayChartTakesWholeNumbersOfTheSheet() {
    // A 30-day month on the sheet; only whole numbers in "r" are values.
    ProtocolSheet sheet;
    sheet.setDaysInMonth(30);
    const std::map<int, QString> r = {{1, "25"}, {2, "abc"}, {3, "1,5"},  {4, " 7"},   {5, ""},
                                      {6, "0"},  {9, "-3"},  {30, "114"}, {12, "12x"}, {15, "$10"}};
    for (const auto &[day, text] : r)
        sheet.grid().setText(5, GridModel::FirstDayRow + day - 1, text);
    const DayChartData chart = sheetDayChartData(sheet);
    QCOMPARE(chart.lines.size(), std::size_t(1));
    QCOMPARE(chart.lines[0].name, QStringLiteral("r"));
    QCOMPARE(chart.lines[0].points,
             (QList<QPointF>{{1, 25}, {4, 7}, {6, 0}, {9, -3}, {15, 16}, {30, 114}}));
    QCOMPARE(chart.lastDay, 30);
    QCOMPARE(chart.values.max, 150.0);
}

void TestOverviewModel::dayChartLastDay_data() {
    QTest::addColumn<int>("numbered");
    QTest::addColumn<int>("valueDay"); // 0: no value
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("lines");
    QTest::newRow("February") << 28 << 3 << 28 << 1;
    // The later of the last numbered day and the last day with a value decides: 28 and 30 give 30,
    // while 28 and 3 in the row above give 28.
    QTest::newRow("a value past the numbered days") << 28 << 30 << 30 << 1;
    // 31 is used only when there is neither a numbered day nor a value; the next row, with a value
    // on day 12, ends at 12.
    QTest::newRow("no numbered day") << 0 << 0 << 31 << 0;
    QTest::newRow("no numbered day, a value") << 0 << 12 << 12 << 1;
}

void TestOverviewModel::dayChartLastDay() {
    QFETCH(int, numbered);
    QFETCH(int, valueDay);
    QFETCH(int, lastDay);
    QFETCH(int, lines);
    // The numbering as a grid shows it: none at all stands for a grid that
    // was never numbered.
    ProtocolSheet sheet;
    sheet.grid().setDaysInMonth(numbered);
    if (valueDay > 0)
        sheet.grid().setText(5, GridModel::FirstDayRow + valueDay - 1, QStringLiteral("40"));
    const DayChartData chart = sheetDayChartData(sheet);
    QCOMPARE(chart.lastDay, lastDay);
    QCOMPARE(int(chart.lines.size()), lines);
}

// Runs the tests with a QCoreApplication, so no display is needed; a test that makes a widget
// could not run here.
QTEST_GUILESS_MAIN(TestOverviewModel)
#include "tst_overviewmodel.moc"
