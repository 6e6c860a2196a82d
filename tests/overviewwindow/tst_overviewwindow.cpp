// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewcharts.h"
#include "overviewwindow/overviewwindowtest.h"
#include "platform/error.h"

#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QValueAxis>

#include <map>

// The overview window over a real folder of protocol files: its table, its
// charts and its files.
class TestOverviewWindow : public OverviewWindowTest {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and, for the tests with a
    // _data() partner, around each row, so no row sees the window or folder of the row before it.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void tableShowsTheOverview();
    void summaryNamesFilesPassedOver();
    void summaryCountsManyFilesPassedOver();
    void detailsNameTwentyFilesAndCountTheRest();
    void summaryShowsControlCharactersOfAName();
    void summaryOfAFolderWithoutProtocols();
    void sortingByACaption_data();
    void sortingByACaption();
    void monthlyChartHasALinePerStation();
    void hemisphereChartPairsTheHalves();
    void timeAxisSpansTheArchive();
    void dayChartTakesWholeNumbersOfTheSheet();
    void chartSavedAsPng();
    void chartSavedAsSvg();
    void chartWithAnotherEndingRefused();
    void chartOfNoSizeMakesNoPicture();
    void tableSavedAsCsv();
    void failedSaveShownInCzech_data();
    void failedSaveShownInCzech();

private:
    // Brings the chart to the front and clicks "Uložit graf".
    void saveChart(const char *viewName, const QString &path);
};

// The table shows the core's model of what was read, captions and all; the
// model itself is tested in the core.
void TestOverviewWindow::tableShowsTheOverview() {
    QVERIFY(openArchive());
    auto *table = child<QTableView>("Tabulka");
    QVERIFY(table);
    // The expected model is filled by a second, separate reading of the same folder, so the
    // window's own reading is compared as well as its display.
    OverviewTableModel expected;
    expected.setRows(readOverview(dir->path()).rows);
    const QAbstractItemModel *shown = table->model();
    // The count is a literal on purpose of the loops below: if both models were empty, comparing
    // them cell by cell would pass without checking anything.
    QCOMPARE(shown->rowCount(), 5);
    QCOMPARE(shown->columnCount(), expected.columnCount());
    for (int column = 0; column < expected.columnCount(); ++column) {
        QCOMPARE(shown->headerData(column, Qt::Horizontal),
                 expected.headerData(column, Qt::Horizontal, Qt::DisplayRole));
    }
    // Rows are compared index by index, which holds only while the table is unsorted and still in
    // the overview's order.
    for (int row = 0; row < expected.rowCount(); ++row) {
        for (int column = 0; column < expected.columnCount(); ++column)
            QCOMPARE(shown->index(row, column).data(), expected.index(row, column).data());
    }
    // One row is also pinned by literal texts, since the loops above would not notice a change
    // that hits both models alike. Averages carry a decimal comma and one decimal place, "80,0",
    // while counts such as "2" stay whole.
    QCOMPARE(rowTexts(table, 3).mid(0, 9),
             (QStringList{"202305_5.csv", QString::fromUtf8("Hvězdárna Úpice"), "5", "2023", "5",
                          "2", "8,0", "0,0", "80,0"}));
}

void TestOverviewWindow::summaryNamesFilesPassedOver() {
    QVERIFY(openArchive());
    QCOMPARE(window->windowTitle(), QStringLiteral("Přehled pozorování"));
    const auto *summary = child<QLabel>("Souhrn");
    QVERIFY(summary);
    QCOMPARE(window->overview().passedOver.size(), std::size_t(1));
    const PassedOverFile &passed = window->overview().passedOver.front();
    QCOMPARE(passed.fileName, QStringLiteral("vypis.csv"));
    QVERIFY(passed.reason.endsWith(u'.'));
    // One line, whatever the files passed over; their names on demand.
    QCOMPARE(summary->text(),
             QStringLiteral("Přečteno souborů: 6, z toho protokolů: 5. Vynecháno souborů: 1."));
    QCOMPARE(summary->toolTip(), QStringLiteral("vypis.csv – ") + passed.reason);
    // Reading is over: no progress, nothing to cancel, both saves open.
    QVERIFY(!child<QProgressBar>("Prubeh")->isVisible());
    QVERIFY(!child<QPushButton>("Zrusit")->isVisible());
    QVERIFY(child<QPushButton>("UlozitTabulku")->isEnabled());
    QVERIFY(child<QPushButton>("UlozitGraf")->isEnabled());
    QVERIFY(dialogs->shown.isEmpty());
    auto *details = child<QPushButton>("Podrobnosti");
    QVERIFY(details->isVisible());
    QCOMPARE(details->text(), QStringLiteral("&Podrobnosti…"));
    QTest::mouseClick(details, Qt::LeftButton);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("information: Vynechané soubory:\n"
                                                        "vypis.csv – ") +
                                         passed.reason});
}

void TestOverviewWindow::summaryCountsManyFilesPassedOver() {
    overviewarchive::write(dir->path());
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv"})
        QVERIFY(writeBytes(dir->filePath(QString::fromLatin1(name)), "x;y\r\n"));
    QVERIFY(open(dir->path(), sheet));
    const std::vector<PassedOverFile> &passed = window->overview().passedOver;
    QCOMPARE(passed.size(), std::size_t(5));
    QStringList items;
    for (const PassedOverFile &file : passed)
        items << file.fileName + QStringLiteral(" – ") + file.reason;
    const QLabel *summary = child<QLabel>("Souhrn");
    // Counted in the line, named in the box and in the tooltip.
    QCOMPARE(summary->text(),
             QStringLiteral("Přečteno souborů: 10, z toho protokolů: 5. Vynecháno souborů: 5."));
    QCOMPARE(summary->toolTip(), items.join(u'\n'));
    QTest::mouseClick(child<QPushButton>("Podrobnosti"), Qt::LeftButton);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("information: Vynechané soubory:\n") + items.join(u'\n')});
}

// The box of "Podrobnosti…" stays within the screen: twenty files named, the
// rest counted; the tooltip names every one.
void TestOverviewWindow::detailsNameTwentyFilesAndCountTheRest() {
    for (int i = 0; i < 25; ++i)
        QVERIFY(writeBytes(dir->filePath(QStringLiteral("x%1.csv").arg(i, 2, 10, QLatin1Char('0'))),
                           "x;y\r\n"));
    QVERIFY(open(dir->path(), sheet));
    const std::vector<PassedOverFile> &passed = window->overview().passedOver;
    QCOMPARE(passed.size(), std::size_t(25));
    QStringList items;
    for (const PassedOverFile &file : passed)
        items << file.fileName + QStringLiteral(" – ") + file.reason;
    QCOMPARE(child<QLabel>("Souhrn")->text(),
             QStringLiteral("Přečteno souborů: 25, z toho protokolů: 0. Vynecháno souborů: 25."));
    QCOMPARE(child<QLabel>("Souhrn")->toolTip(), items.join(u'\n'));
    QTest::mouseClick(child<QPushButton>("Podrobnosti"), Qt::LeftButton);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("information: Vynechané soubory:\n") +
                         items.mid(0, 20).join(u'\n') +
                         QStringLiteral("\nDalších vynechaných souborů: 5 (všechny ukáže bublina "
                                        "nad souhrnem).")});
}

// The line and its tooltip show a name's control characters as escapes; a
// line end in a name would otherwise split the tooltip's list.
void TestOverviewWindow::summaryShowsControlCharactersOfAName() {
    if (!posix::Available)
        QSKIP(posix::NoControlCharactersInNames);
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("\x1b[2Jv\nypis.csv")), "x;y\r\n"));
    QVERIFY(open(dir->path(), sheet));
    QCOMPARE(window->overview().passedOver.size(), std::size_t(1));
    const QString item =
        QStringLiteral("\\x1b[2Jv\\x0aypis.csv – ") + window->overview().passedOver.front().reason;
    const QLabel *summary = child<QLabel>("Souhrn");
    QCOMPARE(summary->text(),
             QStringLiteral("Přečteno souborů: 1, z toho protokolů: 0. Vynecháno souborů: 1."));
    QCOMPARE(summary->toolTip(), item);
    QTest::mouseClick(child<QPushButton>("Podrobnosti"), Qt::LeftButton);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("information: Vynechané soubory:\n") + item});
}

void TestOverviewWindow::summaryOfAFolderWithoutProtocols() {
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("poznamky.txt")), "nic\r\n"));
    QVERIFY(open(dir->path(), sheet));
    QCOMPARE(child<QLabel>("Souhrn")->text(), QStringLiteral("Ve složce není žádný soubor CSV."));
    QVERIFY(!child<QPushButton>("Podrobnosti")->isVisible());
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 0);
    // The charts stand empty, without a legend or dates.
    QChart *chart = child<QChartView>("GrafR")->chart();
    QVERIFY(chart->series().isEmpty());
    QVERIFY(!chart->legend()->isVisible());
    const auto *axis = qobject_cast<QDateTimeAxis *>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QVERIFY(!axis->labelsVisible());
    // With protocols the dates are there.
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("202401_042.csv")), StartSheetFile));
    delete window;
    QVERIFY(open(dir->path(), sheet));
    QVERIFY(qobject_cast<QDateTimeAxis *>(
                child<QChartView>("GrafR")->chart()->axes(Qt::Horizontal).value(0))
                ->labelsVisible());
    QVERIFY(dialogs->shown.isEmpty());
}

// Each row names a caption and the file names expected in column 0 for both directions. Descending
// is not simply ascending reversed, because ties and empty cells keep their places. For "r" the
// ascending list equals the unsorted order, so there it is the descending list that shows sorting
// at work.
void TestOverviewWindow::sortingByACaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Ties keep the overview's order; empty cells end below the rest both ways.
    QTest::newRow("r") << "r"
                       << QStringList{"202103_042.csv", "202104_117.csv", "202207_042.csv",
                                      "202305_5.csv", "202312_042.csv"}
                       << QStringList{"202305_5.csv", "202207_042.csv", "202104_117.csv",
                                      "202103_042.csv", "202312_042.csv"};
    // Both 202207 and 202312 have no value in this column. They end the list in both directions
    // and, as a tie, stay in the overview's order between themselves.
    QTest::newRow("r Sou.") << "r Sou."
                            << QStringList{"202104_117.csv", "202103_042.csv", "202305_5.csv",
                                           "202207_042.csv", "202312_042.csv"}
                            << QStringList{"202305_5.csv", "202103_042.csv", "202104_117.csv",
                                           "202207_042.csv", "202312_042.csv"};
    // As numbers 5 < 42 < 117; as text "042" would come first and "5" last. The three files of
    // station 042 tie and keep their order in both lists.
    QTest::newRow("station number as a number")
        << QStringLiteral("Číslo")
        << QStringList{"202305_5.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202104_117.csv"}
        << QStringList{"202104_117.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202305_5.csv"};
    // 202312 comes first when ascending, so its day count is a value to sort by, although its r is
    // an empty cell. 202104 and 202207 tie: they stand in the same order in both lists.
    QTest::newRow("days") << "Dny"
                          << QStringList{"202312_042.csv", "202104_117.csv", "202207_042.csv",
                                         "202305_5.csv", "202103_042.csv"}
                          << QStringList{"202103_042.csv", "202305_5.csv", "202104_117.csv",
                                         "202207_042.csv", "202312_042.csv"};
    // Station 117 has no name, so its file is the empty cell that stays last both ways. Between
    // the named ones "Hvězdárna" precedes "Lidová".
    QTest::newRow("station name in Czech order")
        << "Stanice"
        << QStringList{"202305_5.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202104_117.csv"}
        << QStringList{"202103_042.csv", "202207_042.csv", "202312_042.csv", "202305_5.csv",
                       "202104_117.csv"};
    // Months sort as numbers, 3, 4, 5, 7, 12, where text would put "12" first. The year plays no
    // part: May 2023 stands before July 2022.
    QTest::newRow("month") << QStringLiteral("Měsíc")
                           << QStringList{"202103_042.csv", "202104_117.csv", "202305_5.csv",
                                          "202207_042.csv", "202312_042.csv"}
                           << QStringList{"202312_042.csv", "202207_042.csv", "202305_5.csv",
                                          "202104_117.csv", "202103_042.csv"};
}

void TestOverviewWindow::sortingByACaption() {
    QFETCH(QString, caption);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    QVERIFY(openArchive());
    auto *table = child<QTableView>("Tabulka");
    const int column = columnOf(table, caption);
    // A caption that is not in the header must stop the test here, before the column is used for
    // clicking.
    QVERIFY(column >= 0);
    QHeaderView *header = table->horizontalHeader();
    // Two clicks sort one way and then the other.
    clickCaption(table, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    // Which way the first click sorts is left open: it is read from the header, and the expected
    // lists are chosen by it. The rule tested is that the second click turns the order round.
    const bool upFirst = header->sortIndicatorOrder() == Qt::AscendingOrder;
    QCOMPARE(columnTexts(table, 0), upFirst ? ascending : descending);
    clickCaption(table, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), upFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(columnTexts(table, 0), upFirst ? descending : ascending);
    // A third click gives the overview's order back.
    clickCaption(table, column);
    // Section -1 is how the header says that no column is sorted, so the arrow has to go together
    // with the sorting.
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(columnTexts(table, 0),
             (QStringList{"202103_042.csv", "202104_117.csv", "202207_042.csv", "202305_5.csv",
                          "202312_042.csv"}));
}

void TestOverviewWindow::monthlyChartHasALinePerStation() {
    QVERIFY(openArchive());
    auto *view = child<QChartView>("GrafR");
    QVERIFY(view);
    QChart *chart = view->chart();
    // The lines the core makes of the overview, drawn as they are: in
    // station number order, "5", "042", "117".
    const TimeChartData data = monthlyChartData(window->overview().rows);
    // Guards the comparison below, which would prove little if the core had made no lines.
    QCOMPARE(data.lines.size(), std::size_t(3));
    compareLines(chart, data);
    // A line is named by the station's number as written in the protocol and then its name, which
    // is what the legend shows.
    QCOMPARE(chart->series().value(0)->name(), QString::fromUtf8("5 Hvězdárna Úpice"));
    const auto *values = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->min(), 0.0);
    // The highest r in the archive is the 80,0 of 202305_5.csv, so the axis must reach above it
    // for the point to lie inside the plot.
    QVERIFY(values->max() > 80.0);
    // Top and tick interval come from the core's plan as they are; a chart that rounded the range
    // by itself would fail here.
    QCOMPARE(values->max(), data.values.max);
    QCOMPARE(values->tickInterval(), data.values.interval);
    QVERIFY(chart->legend()->isVisible());
    QCOMPARE(chart->title(), QStringLiteral("Měsíční průměr relativního čísla r"));
}

void TestOverviewWindow::hemisphereChartPairsTheHalves() {
    QVERIFY(openArchive());
    QChart *chart = child<QChartView>("GrafPolokoule")->chart();
    // Three stations with a north and a south line each.
    QCOMPARE(chart->series().size(), 6);
    compareLines(chart, hemisphereChartData(window->overview().rows));
    const QString zdar = QString::fromUtf8("042 Lidová hvězdárna Žďár");
    // Lines are found by name and not by position, so these checks hold whatever order the halves
    // are added in.
    QLineSeries *north = seriesNamed(chart, QStringLiteral("r Nor. ") + zdar);
    QLineSeries *south = seriesNamed(chart, QStringLiteral("r Sou. ") + zdar);
    QVERIFY(north);
    QVERIFY(south);
    // July 2022 has no south value.
    QCOMPARE(north->count(), 2);
    // Station 042 has three files. December 2023 has no value for either half and July 2022 only a
    // north one, which leaves two north points and one south point: a missing value gives no
    // point, not a zero.
    QCOMPARE(south->count(), 1);
    // A colour for each half, a kind of line for each station (in number
    // order: 5, 042, 117).
    const QList<QLineSeries *> firstStation = {
        seriesNamed(chart, QString::fromUtf8("r Nor. 5 Hvězdárna Úpice")),
        seriesNamed(chart, QString::fromUtf8("r Sou. 5 Hvězdárna Úpice"))};
    // Station 117 has no name, so its label is the number alone, with no space after it.
    const QList<QLineSeries *> lastStation = {seriesNamed(chart, QStringLiteral("r Nor. 117")),
                                              seriesNamed(chart, QStringLiteral("r Sou. 117"))};
    // seriesNamed() gives null for a name it does not find, and the pointers are used right below.
    QVERIFY(!firstStation.contains(nullptr));
    QVERIFY(!lastStation.contains(nullptr));
    QVERIFY(north->color() != south->color());
    // Station 042, the middle one, is the measure for the other two: the same colour for the same
    // half at every station, and one pen style for both halves of a station.
    for (const QList<QLineSeries *> &halves : {firstStation, lastStation}) {
        QCOMPARE(halves[0]->color(), north->color());
        QCOMPARE(halves[1]->color(), south->color());
        QCOMPARE(halves[0]->pen().style(), halves[1]->pen().style());
    }
    // The styles follow station order: solid for 5, dashed for 042, dotted for 117.
    QCOMPARE(firstStation[0]->pen().style(), Qt::SolidLine);
    QCOMPARE(north->pen().style(), Qt::DashLine);
    QCOMPARE(lastStation[0]->pen().style(), Qt::DotLine);
}

void TestOverviewWindow::timeAxisSpansTheArchive() {
    QVERIFY(openArchive());
    // March 2021 to December 2023: the years 2021 to 2023 and the end of
    // 2023, as the core plans the axis.
    const TimeChartData data = monthlyChartData(window->overview().rows);
    // Four ticks bound three intervals, one for each of the years 2021, 2022 and 2023.
    QCOMPARE(data.time.tickCount, 4);
    // Both charts are held to the same plan, though data is made for the monthly one: the two time
    // axes have to agree so that the charts can be compared by eye.
    for (const char *name : {"GrafR", "GrafPolokoule"}) {
        QChart *chart = child<QChartView>(name)->chart();
        const auto *axis = qobject_cast<QDateTimeAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->format(), QStringLiteral("yyyy"));
        QCOMPARE(axis->tickCount(), data.time.tickCount);
        QCOMPARE(axis->min(), data.time.min);
        QCOMPARE(axis->max(), data.time.max);
        // A literal date, as the two lines above compare only with the core's own plan. The axis
        // begins on 3 January and not on the 1st; with the format "yyyy" the tick still reads
        // 2021.
        QCOMPARE(axis->min().date(), QDate(2021, 1, 3));
        QCOMPARE(axis->titleText(), QStringLiteral("Rok"));
        QVERIFY(axis->labelsVisible());
        // Every line needs both the time axis and the value axis: a series that is not attached to
        // an axis does not follow its range and would be drawn to another scale.
        for (QAbstractSeries *s : chart->series())
            QCOMPARE(s->attachedAxes().size(), 2);
    }
}

void TestOverviewWindow::dayChartTakesWholeNumbersOfTheSheet() {
    // A 30-day month on the sheet; only whole numbers in "r" are values.
    sheet.setDaysInMonth(30);
    const std::map<int, QString> r = {{1, "25"}, {2, "abc"}, {3, "1,5"},  {4, " 7"},   {5, ""},
                                      {6, "0"},  {9, "-3"},  {30, "114"}, {12, "12x"}, {15, "$10"}};
    for (const auto &[day, text] : r)
        sheet.grid().setText(5, GridModel::FirstDayRow + day - 1, text);
    const DayChartData data = sheetDayChartData(sheet);
    QVERIFY(open(dir->path(), sheet));
    // The sheet changing afterwards changes nothing: the window has a copy.
    sheet.grid().setText(5, GridModel::FirstDayRow, QStringLiteral("99"));
    QChart *chart = child<QChartView>("GrafDny")->chart();
    QCOMPARE(chart->series().size(), 1);
    compareLines(chart, data);
    const auto *line = qobject_cast<QLineSeries *>(chart->series().front());
    QVERIFY(line);
    QCOMPARE(points(line).front(), QPointF(1, 25));
    QVERIFY(!chart->legend()->isVisible());
    const auto *days = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(days);
    QCOMPARE(days->min(), 0.5);
    QCOMPARE(days->max(), 30.5);
    QCOMPARE(days->titleText(), QStringLiteral("Den"));
    const auto *values = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->max(), data.values.max);
}

void TestOverviewWindow::saveChart(const char *viewName, const QString &path) {
    auto *tabs = child<QTabWidget>("Grafy");
    // A failed QVERIFY leaves only this helper, not the test that called it; the caller goes on
    // and fails at its own checks.
    QVERIFY(tabs);
    auto *view = child<QChartView>(viewName);
    QVERIFY(view);
    // The save button works on the chart in front, and a PNG takes its size from the view, so the
    // tab is switched and the view exposed before the click.
    tabs->setCurrentWidget(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The answer is queued before the click, because the click asks for the path and saves before
    // it returns.
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitGraf"), Qt::LeftButton);
}

void TestOverviewWindow::chartSavedAsPng() {
    QVERIFY(openArchive());
    const QString path = dir->filePath(QStringLiteral("graf.png"));
    saveChart("GrafR", path);
    // The one entry is the save dialog with its filter and the suggested name, which depends on
    // the chart and not on the chosen path. A save that succeeds adds no message.
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("save: Obrázky SVG nebo PNG|*.svg *.png|") +
                                         dir->path() + QStringLiteral("|prehled-r.png")});
    const QByteArray bytes = readBytes(path);
    // The eight bytes of the PNG signature; the decoding below then shows that the rest is whole
    // too.
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    // Twice the view's size, and a picture: lines, text and the background.
    const QSize viewSize = child<QChartView>("GrafR")->size();
    QCOMPARE(image.size(), viewSize * 2);
    // Twice a view that was never laid out would still satisfy the line above, so a least size is
    // asked for as well.
    QVERIFY(image.width() >= 800);
    QVERIFY(image.height() >= 400);
    // Every third pixel each way is enough: even at 800 × 400 that is 267 × 134 = 35778 samples.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    // Smoothed edges of lines and letters give many shades, while a blank or evenly filled picture
    // has only a few.
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    // A pixel by the corner, outside the plot, shows the grey background. Alpha is part of the
    // comparison, so a transparent background would fail.
    QCOMPARE(image.pixel(2, 2), QColor(230, 230, 230).rgb());
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
}

void TestOverviewWindow::chartSavedAsSvg() {
    QVERIFY(openArchive());
    // The ending is in capitals to show that the format is chosen whatever the case of the
    // letters.
    const QString path = dir->filePath(QStringLiteral("polokoule.SVG"));
    saveChart("GrafPolokoule", path);
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY(dialogs->shown[0].endsWith(QStringLiteral("|prehled-polokoule.png")));
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith("<?xml"));
    QVERIFY(bytes.contains("<svg"));
    // The closing tag shows that the document was finished before the bytes were written.
    QVERIFY(bytes.contains("</svg>"));
    // The chart's title goes into the SVG as its document title, encoded in UTF-8.
    QVERIFY(bytes.contains(
        QStringLiteral("<title>Měsíční průměr r podle polokoulí: r Nor. a r Sou.</title>")
            .toUtf8()));
    // Drawn, not pasted in as one picture: the six lines and the texts.
    QVERIFY(bytes.count("<polyline") >= 6);
    QVERIFY(bytes.count("<text") > 10);
    // An embedded bitmap would look right on screen but lose the sharpness at other sizes that SVG
    // is chosen for.
    QVERIFY(!bytes.contains("<image"));
}

void TestOverviewWindow::chartWithAnotherEndingRefused() {
    QVERIFY(openArchive());
    const QString path = dir->filePath(QStringLiteral("graf.jpg"));
    saveChart("GrafDny", path);
    // First the save dialog, then the error: the ending is judged only once the user has picked a
    // name.
    QCOMPARE(dialogs->shown.size(), 2);
    QVERIFY(dialogs->shown[0].endsWith(QStringLiteral("|prehled-dny.png")));
    QCOMPARE(dialogs->shown[1],
             QStringLiteral("error: Graf lze uložit jen jako obrázek PNG nebo SVG, se jménem "
                            "končícím „.png“ nebo „.svg“, ne jako „graf.jpg“."));
    // The refusal comes before the file is opened, so not even an empty one is left behind.
    QVERIFY(!QFileInfo::exists(path));
}

// A picture that cannot be made is an error, never empty PNG bytes that
// "Uložit graf" would write in place of the user's picture.
void TestOverviewWindow::chartOfNoSizeMakesNoPicture() {
    QChartView view;
    view.resize(0, 0);
    // A widget may hold to a minimum size, so the test first makes sure that the view really is 0
    // × 0.
    QCOMPARE(view.size(), QSize(0, 0));
    try {
        const QByteArray bytes = chartPng(&view);
        // Reached only when chartPng() returned instead of throwing.
        QFAIL(qPrintable(QStringLiteral("a picture of %1 bytes was made").arg(bytes.size())));
    } catch (const ProtokolError &error) {
        // The message has no full stop: the guard that shows errors to the user adds one when it
        // is missing.
        QCOMPARE(error.message(),
                 QStringLiteral("Obrázek grafu o rozměrech 0 × 0 bodů nelze vytvořit"));
    }
}

void TestOverviewWindow::tableSavedAsCsv() {
    QVERIFY(openArchive());
    // The table is saved in the overview's order, however it is sorted.
    clickCaption(child<QTableView>("Tabulka"), 8);
    // Read afresh from the folder, so the sorting in the window cannot affect what is expected.
    const QByteArray expected = overviewCsv(readOverview(dir->path()));
    // Unlike a chart, the table has one format only, so a name ending in .txt is taken as it is.
    const QString path = dir->filePath(QStringLiteral("tabulka.txt"));
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitTabulku"), Qt::LeftButton);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("save: Soubory CSV|*.csv|") + dir->path() +
                                         QStringLiteral("|prehled.csv")});
    const QByteArray bytes = readBytes(path);
    QCOMPARE(bytes, expected);
    // The heading is written out here because the comparison above would follow any change made in
    // overviewCsv().
    QVERIFY(bytes.startsWith(
        "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q"));
    QVERIFY(bytes.contains("202305_5.csv"));
    QVERIFY(bytes.contains(QStringLiteral("Hvězdárna Úpice").toUtf8()));
}

void TestOverviewWindow::failedSaveShownInCzech_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("table") << "UlozitTabulku"
                           << "tabulka.csv";
    QTest::newRow("chart") << "UlozitGraf"
                           << "graf.png";
}

void TestOverviewWindow::failedSaveShownInCzech() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QVERIFY(openArchive());
    // The folder "chibi" in the path is never made, so the file cannot be opened for writing. Both
    // names have endings that the save accepts, which leaves writing as the only thing to fail.
    const QString path = dir->filePath(QStringLiteral("chybi/") + name);
    dialogs->saveChoices << path;
    // The button's name comes from the data row as a QString, so it is looked up in the window
    // directly.
    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(dialogs->shown.size(), 2);
    // The path is shown with the platform's own separators. The reason after the colon is the
    // system's and differs between systems, so only its final full stop is checked.
    QVERIFY2(dialogs->shown[1].startsWith(QStringLiteral("error: Soubor „") +
                                          QDir::toNativeSeparators(path) +
                                          QStringLiteral("“ nelze zapsat: ")),
             qPrintable(dialogs->shown[1]));
    QVERIFY(dialogs->shown[1].endsWith(u'.'));
    QVERIFY(!QFileInfo::exists(path));
    // A cancelled dialog writes nothing and says nothing.
    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
    // saveChoices was used up by the first click, and an empty list acts as a cancelled dialog.
    // The third entry is that dialog itself; an error would have made four.
    QCOMPARE(dialogs->shown.size(), 3);
    QVERIFY(dialogs->shown[2].startsWith(QStringLiteral("save: ")));
}

QTEST_MAIN(TestOverviewWindow)
#include "tst_overviewwindow.moc"
