// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/comparisonseries.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewwindowtest.h"

#include <QAreaSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

// The overview window over a network's folder: the station list beside the
// table with "Vše" and "Nic", the charts of few and of many stations, the
// table's columns within a window of the smallest common screen.

namespace {

constexpr int Stations = 151;
constexpr int Months = 12;

QStringList seriesNames(QChart *chart) {
    QStringList names;
    for (const QAbstractSeries *s : chart->series())
        names << s->name();
    return names;
}

// The chart draws the core's lines and bands: each band an area between its
// two edges, below the lines.
void compareChart(QChart *chart, const ChartData &data) {
    const QList<QAbstractSeries *> series = chart->series();
    QCOMPARE(series.size(), qsizetype(data.bands.size() + data.lines.size()));
    for (std::size_t i = 0; i < data.bands.size(); ++i) {
        const auto *area = qobject_cast<QAreaSeries *>(series[qsizetype(i)]);
        QVERIFY(area);
        QCOMPARE(area->name(), data.bands[i].name);
        QCOMPARE(area->upperSeries()->points(), data.bands[i].upper);
        QCOMPARE(area->lowerSeries()->points(), data.bands[i].lower);
    }
    for (std::size_t i = 0; i < data.lines.size(); ++i) {
        const auto *line = qobject_cast<QLineSeries *>(series[qsizetype(data.bands.size() + i)]);
        QVERIFY(line);
        QCOMPARE(line->name(), data.lines[i].name);
        QCOMPARE(line->points(), data.lines[i].points);
    }
}

// Ticks or unticks the list's row as the user does: the row made current,
// then the space bar.
void toggle(QListWidget *list, int row) {
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

} // namespace

class TestOverviewNetwork : public OverviewWindowTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyStationChosenAtFirst();
    void fewStationsChosenHaveALineEach();
    void noneAndAll();
    void choiceKeptWhenReadAgain();
    void columnsFitTheSmallestScreen_data();
    void columnsFitTheSmallestScreen();

private:
    OverviewWindow *openNetwork() {
        overviewarchive::writeNetwork(dir->path(), Stations, 2022, Months);
        return open(dir->path(), sheet);
    }
    QListWidget *stations() const { return child<QListWidget>("Stanice"); }
    StationChoice chosenOf(int first, int last) const {
        StationChoice chosen;
        for (int s = first; s <= last; ++s)
            chosen.insert(overviewarchive::networkNumber(s));
        return chosen;
    }
};

void TestOverviewNetwork::everyStationChosenAtFirst() {
    QVERIFY(openNetwork());
    QListWidget *list = stations();
    QVERIFY(list);
    QCOMPARE(list->count(), Stations);
    const std::vector<StationRows> all = stationRows(window->overview().rows);
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
        QCOMPARE(list->item(i)->text(), stationLabel(all[std::size_t(i)]));
    }
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("001 ")));
    QCOMPARE(window->chosenStations().size(), Stations);
    // Every row in the table; the network's mean and band in the charts,
    // with a legend of the two.
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(),
             int(window->overview().rows.size()));
    QChart *monthly = child<QChartView>("GrafR")->chart();
    const TimeChartData data = monthlyChartData(window->overview().rows);
    QCOMPARE(seriesNames(monthly), (QStringList{QStringLiteral("Dolní až horní kvartil"),
                                                QStringLiteral("Průměr 151 stanic")}));
    compareChart(monthly, data);
    QVERIFY(monthly->legend()->isVisible());
    QCOMPARE(monthly->legend()->markers().size(), 2);
    // The band in a pale tint of its line's colour.
    const auto *band = qobject_cast<QAreaSeries *>(monthly->series()[0]);
    const auto *mean = qobject_cast<QLineSeries *>(monthly->series()[1]);
    QCOMPARE(band->brush().color().rgb(), mean->color().rgb());
    QVERIFY(band->brush().color().alpha() < 255);
    QChart *halves = child<QChartView>("GrafPolokoule")->chart();
    compareChart(halves, hemisphereChartData(window->overview().rows));
    QCOMPARE(halves->series().size(), 4);
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewNetwork::fewStationsChosenHaveALineEach() {
    QVERIFY(openNetwork());
    QTest::mouseClick(child<QPushButton>("ZadnaStanice"), Qt::LeftButton);
    QListWidget *list = stations();
    for (const int row : {2, 0, 9})
        toggle(list, row);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    const StationChoice chosen = {QStringLiteral("001"), QStringLiteral("003"),
                                  QStringLiteral("010")};
    QCOMPARE(window->chosenStations(), chosen);
    const std::vector<OverviewRow> &rows = window->overview().rows;
    QChart *monthly = child<QChartView>("GrafR")->chart();
    const TimeChartData data = monthlyChartData(rows, chosen);
    QCOMPARE(data.lines.size(), std::size_t(3));
    compareChart(monthly, data);
    // Each name whole in the legend.
    const QList<QLegendMarker *> markers = monthly->legend()->markers();
    QCOMPARE(markers.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(markers[i]->label(), list->item(i == 0 ? 0 : (i == 1 ? 2 : 9))->text());
    QVERIFY(monthly->legend()->isVisible());
    compareChart(child<QChartView>("GrafPolokoule")->chart(), hemisphereChartData(rows, chosen));
    // The table shows the chosen stations' rows alone.
    const QTableView *table = child<QTableView>("Tabulka");
    const QStringList numbers = columnTexts(table, OverviewTableModel::NumberColumn);
    QCOMPARE(numbers.size(), 12 + 10 + 3);
    for (const QString &number : numbers)
        QVERIFY2(chosen.contains(number), qPrintable(number));
    // The eleventh station turns the lines into the network's mean.
    for (int row = 1; row < 11; ++row) {
        if (list->item(row)->checkState() == Qt::Unchecked)
            toggle(list, row);
    }
    QCOMPARE(window->chosenStations().size(), 11);
    QCOMPARE(seriesNames(monthly), (QStringList{QStringLiteral("Dolní až horní kvartil"),
                                                QStringLiteral("Průměr 11 stanic")}));
    compareChart(monthly, monthlyChartData(rows, window->chosenStations()));
}

void TestOverviewNetwork::noneAndAll() {
    QVERIFY(openNetwork());
    auto *none = child<QPushButton>("ZadnaStanice");
    auto *all = child<QPushButton>("VseStanice");
    QCOMPARE(none->text(), QStringLiteral("&Nic"));
    QCOMPARE(all->text(), QStringLiteral("&Vše"));
    QCOMPARE(none->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    QCOMPARE(all->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
    QListWidget *list = stations();
    QTest::mouseClick(none, Qt::LeftButton);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    QVERIFY(window->chosenStations().isEmpty());
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 0);
    for (const char *name : {"GrafR", "GrafPolokoule"}) {
        QChart *chart = child<QChartView>(name)->chart();
        QVERIFY(chart->series().isEmpty());
        QVERIFY(!chart->legend()->isVisible());
    }
    QTest::mouseClick(all, Qt::LeftButton);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(),
             int(window->overview().rows.size()));
    compareChart(child<QChartView>("GrafR")->chart(), monthlyChartData(window->overview().rows));
    // Saving the table saves the folder's, whatever is chosen.
    QTest::mouseClick(none, Qt::LeftButton);
    const QString path = dir->filePath(QStringLiteral("tabulka.txt"));
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitTabulku"), Qt::LeftButton);
    QCOMPARE(readBytes(path), overviewCsv(window->overview()));
}

// The choice stays while the folder is read again with the international
// number; a station new to the folder comes in chosen.
void TestOverviewNetwork::choiceKeptWhenReadAgain() {
    QVERIFY(openNetwork());
    QListWidget *list = stations();
    toggle(list, 1);
    toggle(list, 4);
    const StationChoice before = window->chosenStations();
    QCOMPARE(before.size(), Stations - 2);
    QVERIFY(!before.contains(QStringLiteral("002")));
    overviewarchive::write(dir->path());
    const QString silso = settingsDir->filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
    QVERIFY(writeBytes(silso, "2022;01;01;2022.001;  100;  5.0;  20;1\r\n"));
    dialogs->files << silso;
    QTest::mouseClick(child<QPushButton>("MezinarodniCislo"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return !window->isReading(); }, 30000));
    QVERIFY(window->overview().international);
    // The archive of overviewarchive::write adds station "5" (not "005",
    // which stays unchosen) and files of 042 and 117.
    StationChoice after = before;
    after << QStringLiteral("5");
    QCOMPARE(window->chosenStations(), after);
    QCOMPARE(list->count(), Stations + 1);
    QChart *comparison = child<QChartView>("GrafSrovnani")->chart();
    const TimeChartData data = comparisonChartData(window->overview().rows, after);
    QCOMPARE(data.bands.size(), std::size_t(1));
    compareChart(comparison, data);
}

void TestOverviewNetwork::columnsFitTheSmallestScreen_data() {
    QTest::addColumn<bool>("compared");
    QTest::newRow("without the international number") << false;
    QTest::newRow("with it") << true;
}

// At 1366 × 768 every column is in view without scrolling sideways, the
// file's name last; the summary is one line.
void TestOverviewNetwork::columnsFitTheSmallestScreen() {
    QFETCH(bool, compared);
    overviewarchive::writeNetwork(dir->path(), Stations, 2022, Months);
    // A few files that are no protocol.
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv", "f.csv", "g.csv"})
        QVERIFY(writeBytes(dir->filePath(QString::fromLatin1(name)), "x;y\r\n"));
    // The size the window takes on a screen of 1366 × 768 with a panel.
    window = new OverviewWindow(dir->path(), sheet, dialogs);
    window->resize(1300, 728);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(QTest::qWaitFor([this] { return !window->isReading(); }, 30000));
    if (compared) {
        const QString silso = settingsDir->filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
        QVERIFY(writeBytes(silso, "2022;01;01;2022.001;  100;  5.0;  20;1\r\n"
                                  "2022;06;01;2022.413;  110;  5.0;  20;0\r\n"));
        dialogs->files << silso;
        QTest::mouseClick(child<QPushButton>("MezinarodniCislo"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !window->isReading(); }, 30000));
    }
    QTableView *table = child<QTableView>("Tabulka");
    QHeaderView *header = table->horizontalHeader();
    QCOMPARE(header->count(), compared ? OverviewTableModel::ComparisonColumnTotal
                                       : OverviewTableModel::ColumnTotal);
    QCOMPARE(header->logicalIndex(header->count() - 1), int(OverviewTableModel::FileColumn));
    int sum = 0;
    for (int column = 0; column < header->count(); ++column)
        sum += header->sectionSize(column);
    QVERIFY2(sum <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(sum).arg(table->viewport()->width())));
    QTRY_VERIFY(!table->horizontalScrollBar()->isVisible());
    // Every number column shows its caption and its widest value whole.
    const QFontMetrics metrics(header->font());
    const auto captionWidth = [&](int column) {
        int widest = 0;
        const QString caption = table->model()->headerData(column, Qt::Horizontal).toString();
        for (const QString &line : caption.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    for (int column = OverviewTableModel::NumberColumn; column < header->count(); ++column) {
        QVERIFY2(header->sectionSize(column) > captionWidth(column),
                 qPrintable(table->model()->headerData(column, Qt::Horizontal).toString()));
    }
    // The station's name keeps room for more than its caption, however
    // wide the system draws the figures.
    QVERIFY2(header->sectionSize(OverviewTableModel::StationColumn) >
                 captionWidth(OverviewTableModel::StationColumn),
             qPrintable(QString::number(header->sectionSize(OverviewTableModel::StationColumn))));
    // The summary in one line, the details behind a button.
    const QLabel *summary = child<QLabel>("Souhrn");
    QVERIFY(summary->text().contains(QStringLiteral("Vynecháno souborů: 7.")));
    QVERIFY(child<QPushButton>("Podrobnosti")->isVisible());
    // The comparison's sentence may take a second line.
    if (!compared)
        QVERIFY2(summary->height() < 2 * summary->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(summary->height())));
    // The legend below the chart while its names fit beside each other
    // whole, beside it when they would be cut and the column fits; where
    // neither fits, below, each name whole in its tooltip.
    QChart *monthly = child<QChartView>("GrafR")->chart();
    QListWidget *list = stations();
    QTest::mouseClick(child<QPushButton>("ZadnaStanice"), Qt::LeftButton);
    toggle(list, 0);
    toggle(list, 1);
    QCOMPARE(monthly->legend()->alignment(), Qt::AlignBottom);
    for (int row = 2; row < 7; ++row)
        toggle(list, row);
    QCOMPARE(monthly->series().size(), 7);
    QCOMPARE(monthly->legend()->alignment(), Qt::AlignRight);
    QVERIFY(monthly->legend()->isVisible());
    for (int row = 7; row < 10; ++row)
        toggle(list, row);
    QCOMPARE(monthly->series().size(), 10);
    QVERIFY(monthly->legend()->isVisible());
    QVERIFY(monthly->legend()->showToolTips());
}

QTEST_MAIN(TestOverviewNetwork)
#include "tst_overviewnetwork.moc"
