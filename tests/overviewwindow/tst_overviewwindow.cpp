// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/formfixture.h"
#include "common/protocolfiles.h"
#include "common/scripteddialogs.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewcharts.h"
#include "overviewwindow/overviewwindow.h"
#include "platform/error.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <map>
#include <memory>
#include <thread>

namespace {

// A protocol file as the program writes it, in Windows-1250: the fresh
// form's file with the header values and day cells replaced. Day cells are
// columns 1 ("U") to 15; the text bytes are Windows-1250 already.
struct Protocol {
    QByteArray stationName;
    QByteArray stationNumber;
    int month = 1;
    int year = 2018;
    std::map<int, QList<QByteArray>> days; // day -> cells of columns 1, 2, 3, ...
};

QByteArray protocolBytes(const Protocol &p) {
    QList<QByteArray> lines = StartSheetFile.split('\n');
    auto setField = [&lines](int line, int field, const QByteArray &value) {
        QByteArray text = lines[line];
        text.chop(1); // the carriage return
        QList<QByteArray> fields = text.split(';');
        QVERIFY(field < fields.size() - 1);
        fields[field] = value;
        lines[line] = fields.join(';') + '\r';
    };
    // Line n carries grid row n - 1; the header value is field 20.
    setField(0, 19, p.stationName);
    setField(1, 19, p.stationNumber);
    setField(4, 19, QByteArray::number(p.month));
    setField(5, 19, QByteArray::number(p.year));
    for (const auto &[day, cells] : p.days) {
        for (int c = 0; c < cells.size(); ++c)
            setField(day + 1, c + 1, cells[c]);
    }
    return lines.join('\n');
}

// The cells of an observed day: hour and minute, then g, f, r, gc, fc, rc, F,
// r Nor., r Sou., Oc, Obr., Q.
QList<QByteArray> observed(int g, int f, const QByteArray &north, const QByteArray &south) {
    return {"9",
            "30",
            QByteArray::number(g),
            QByteArray::number(f),
            QByteArray::number(10 * g + f),
            "1",
            "2",
            "12",
            "3",
            north,
            south,
            "4",
            "5",
            "6"};
}

const QByteArray Zdar = "Lidov\xe1 hv\xec"
                        "zd\xe1rna \x8e\xef\xe1r";
const QByteArray Upice = "Hv\xec"
                         "zd\xe1rna \xdapice";

// Five protocols of three stations over three years, and an export that is
// no protocol. The r means: 25.67, 33, 50, 80 and none.
void writeArchive(const QString &dir) {
    const std::map<QString, Protocol> files = {
        {QStringLiteral("202103_042.csv"),
         {Zdar,
          "042",
          3,
          2021,
          {{1, observed(2, 5, "20", "5")},
           {2, observed(3, 10, "30", "10")},
           {5, observed(1, 2, "0", "12")}}}},
        {QStringLiteral("202104_117.csv"), {"", "117", 4, 2021, {{1, observed(3, 3, "33", "0")}}}},
        {QStringLiteral("202207_042.csv"),
         {Zdar, "042", 7, 2022, {{10, observed(4, 10, "50", "")}}}},
        {QStringLiteral("202305_5.csv"),
         {Upice, "5", 5, 2023, {{3, observed(7, 0, "40", "30")}, {4, observed(9, 0, "50", "40")}}}},
        {QStringLiteral("202312_042.csv"), {Zdar, "042", 12, 2023, {}}},
    };
    for (const auto &[name, protocol] : files)
        QVERIFY(writeBytes(QDir(dir).filePath(name), protocolBytes(protocol)));
    QVERIFY(writeBytes(QDir(dir).filePath(QStringLiteral("vypis.csv")),
                       "Datum;\xc8\xe1stka\r\n1.1.2024;100\r\n"));
}

QStringList columnTexts(const QTableView *table, int column) {
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList rowTexts(const QTableView *table, int row) {
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

int columnOf(const QTableView *table, const QString &caption) {
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == caption)
            return column;
    }
    return -1;
}

void clickCaption(QTableView *table, int column) {
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QList<QPointF> points(const QLineSeries *series) {
    return series->points();
}

QLineSeries *seriesNamed(QChart *chart, const QString &name) {
    for (QAbstractSeries *s : chart->series()) {
        if (s->name() == name)
            return qobject_cast<QLineSeries *>(s);
    }
    return nullptr;
}

// The chart draws the core's lines, in their order, with their names and
// points.
void compareLines(QChart *chart, const ChartData &data) {
    const QList<QAbstractSeries *> series = chart->series();
    QCOMPARE(series.size(), qsizetype(data.lines.size()));
    for (qsizetype i = 0; i < series.size(); ++i) {
        const auto *line = qobject_cast<QLineSeries *>(series[i]);
        QVERIFY(line);
        QCOMPARE(line->name(), data.lines[std::size_t(i)].name);
        QCOMPARE(line->points(), data.lines[std::size_t(i)].points);
    }
}

// Reads as readOverview does, but stops after the first file until the
// window asks it to cancel, and records how the reading ended.
struct HeldReading {
    std::atomic<bool> ended{false};
    std::atomic<bool> endedCancelled{false};

    static OverviewWindow::Reader reader(const std::shared_ptr<HeldReading> &held) {
        return [held](const QString &folder, const OverviewProgress &progress,
                      const std::atomic<bool> *cancel) {
            // The window raises the flag when a call of progress returns.
            const OverviewProgress holding = [&progress, cancel](int done, int total) {
                progress(done, total);
                if (done != 1)
                    return;
                const QDeadlineTimer limit(30000);
                while (!cancel->load() && !limit.hasExpired()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    progress(done, total);
                }
            };
            Overview overview = readOverview(folder, holding, cancel);
            held->endedCancelled = overview.cancelled;
            held->ended = true;
            return overview;
        };
    }
};

} // namespace

// The overview window over a real folder of protocol files, its table, its
// charts and its files, and the same window opened from the form.
class TestOverviewWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void tableShowsTheOverview();
    void summaryNamesFilesPassedOver();
    void summaryCountsManyFilesPassedOver();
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
    void unreadableFolderShown();
    void cancelStopsAfterTheFile();
    void windowGoesWhileReading_data();
    void windowGoesWhileReading();
    void openedThroughTheForm();

private:
    // Opens a window over the folder with the sheet and waits until it has
    // read the folder.
    OverviewWindow *open(const QString &folder, const GridModel &sheet);
    OverviewWindow *openArchive();
    template <typename T> T *child(const char *name) const {
        return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Brings the chart to the front and clicks "Uložit graf".
    void saveChart(const char *viewName, const QString &path);

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<ScriptedDialogs> dialogs;
    GridModel sheet;
    QPointer<OverviewWindow> window;
};

void TestOverviewWindow::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    dialogs = std::make_shared<ScriptedDialogs>();
    fillStartTexts(sheet);
}

void TestOverviewWindow::cleanup() {
    delete window;
    dir.reset();
}

OverviewWindow *TestOverviewWindow::open(const QString &folder, const GridModel &grid) {
    window = new OverviewWindow(folder, grid, dialogs);
    window->show();
    if (!QTest::qWaitForWindowExposed(window) ||
        !QTest::qWaitFor([this] { return !window->isReading(); }, 30000))
        return nullptr;
    return window;
}

OverviewWindow *TestOverviewWindow::openArchive() {
    writeArchive(dir->path());
    return open(dir->path(), sheet);
}

// The table shows the core's model of what was read, captions and all; the
// model itself is tested in the core.
void TestOverviewWindow::tableShowsTheOverview() {
    QVERIFY(openArchive());
    auto *table = child<QTableView>("Tabulka");
    QVERIFY(table);
    OverviewTableModel expected;
    expected.setRows(readOverview(dir->path()).rows);
    const QAbstractItemModel *shown = table->model();
    QCOMPARE(shown->rowCount(), 5);
    QCOMPARE(shown->columnCount(), expected.columnCount());
    for (int column = 0; column < expected.columnCount(); ++column) {
        QCOMPARE(shown->headerData(column, Qt::Horizontal),
                 expected.headerData(column, Qt::Horizontal, Qt::DisplayRole));
    }
    for (int row = 0; row < expected.rowCount(); ++row) {
        for (int column = 0; column < expected.columnCount(); ++column)
            QCOMPARE(shown->index(row, column).data(), expected.index(row, column).data());
    }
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
    QCOMPARE(summary->text(), QStringLiteral("Přečteno souborů: 6, z toho protokolů: 5. "
                                             "Vynecháno: vypis.csv – ") +
                                  passed.reason);
    QCOMPARE(summary->toolTip(), QStringLiteral("vypis.csv – ") + passed.reason);
    // Reading is over: no progress, nothing to cancel, both saves open.
    QVERIFY(!child<QProgressBar>("Prubeh")->isVisible());
    QVERIFY(!child<QPushButton>("Zrusit")->isVisible());
    QVERIFY(child<QPushButton>("UlozitTabulku")->isEnabled());
    QVERIFY(child<QPushButton>("UlozitGraf")->isEnabled());
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewWindow::summaryCountsManyFilesPassedOver() {
    writeArchive(dir->path());
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv"})
        QVERIFY(writeBytes(dir->filePath(QString::fromLatin1(name)), "x;y\r\n"));
    QVERIFY(open(dir->path(), sheet));
    const std::vector<PassedOverFile> &passed = window->overview().passedOver;
    QCOMPARE(passed.size(), std::size_t(5));
    QStringList items;
    for (const PassedOverFile &file : passed)
        items << file.fileName + QStringLiteral(" – ") + file.reason;
    const QLabel *summary = child<QLabel>("Souhrn");
    // Three named, the rest counted; the tooltip names every one.
    QCOMPARE(summary->text(), QStringLiteral("Přečteno souborů: 10, z toho protokolů: 5. "
                                             "Vynecháno: ") +
                                  items.mid(0, 3).join(u' ') +
                                  QStringLiteral(" Dalších vynechaných souborů: 2 (všechny "
                                                 "ukáže bublina)."));
    QCOMPARE(summary->toolTip(), items.join(u'\n'));
}

void TestOverviewWindow::summaryOfAFolderWithoutProtocols() {
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("poznamky.txt")), "nic\r\n"));
    QVERIFY(open(dir->path(), sheet));
    QCOMPARE(child<QLabel>("Souhrn")->text(), QStringLiteral("Ve složce není žádný soubor CSV."));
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
    QTest::newRow("r Sou.") << "r Sou."
                            << QStringList{"202104_117.csv", "202103_042.csv", "202305_5.csv",
                                           "202207_042.csv", "202312_042.csv"}
                            << QStringList{"202305_5.csv", "202103_042.csv", "202104_117.csv",
                                           "202207_042.csv", "202312_042.csv"};
    QTest::newRow("station number as a number")
        << QStringLiteral("Číslo")
        << QStringList{"202305_5.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202104_117.csv"}
        << QStringList{"202104_117.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202305_5.csv"};
    QTest::newRow("days") << "Dny"
                          << QStringList{"202312_042.csv", "202104_117.csv", "202207_042.csv",
                                         "202305_5.csv", "202103_042.csv"}
                          << QStringList{"202103_042.csv", "202305_5.csv", "202104_117.csv",
                                         "202207_042.csv", "202312_042.csv"};
    QTest::newRow("station name in Czech order")
        << "Stanice"
        << QStringList{"202305_5.csv", "202103_042.csv", "202207_042.csv", "202312_042.csv",
                       "202104_117.csv"}
        << QStringList{"202103_042.csv", "202207_042.csv", "202312_042.csv", "202305_5.csv",
                       "202104_117.csv"};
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
    QVERIFY(column >= 0);
    QHeaderView *header = table->horizontalHeader();
    // Two clicks sort one way and then the other.
    clickCaption(table, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    const bool upFirst = header->sortIndicatorOrder() == Qt::AscendingOrder;
    QCOMPARE(columnTexts(table, 0), upFirst ? ascending : descending);
    clickCaption(table, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), upFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(columnTexts(table, 0), upFirst ? descending : ascending);
    // A third click gives the overview's order back.
    clickCaption(table, column);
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
    QCOMPARE(data.lines.size(), std::size_t(3));
    compareLines(chart, data);
    QCOMPARE(chart->series().value(0)->name(), QString::fromUtf8("5 Hvězdárna Úpice"));
    const auto *values = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->min(), 0.0);
    QVERIFY(values->max() > 80.0);
    QCOMPARE(values->max(), data.values.max);
    QCOMPARE(values->tickInterval(), data.values.interval);
    QVERIFY(chart->legend()->isVisible());
    QCOMPARE(chart->title(), QStringLiteral("Měsíční průměr relativního čísla r"));
}

void TestOverviewWindow::hemisphereChartPairsTheHalves() {
    QVERIFY(openArchive());
    QChart *chart = child<QChartView>("GrafPolokoule")->chart();
    QCOMPARE(chart->series().size(), 6);
    compareLines(chart, hemisphereChartData(window->overview().rows));
    const QString zdar = QString::fromUtf8("042 Lidová hvězdárna Žďár");
    QLineSeries *north = seriesNamed(chart, QStringLiteral("r Nor. ") + zdar);
    QLineSeries *south = seriesNamed(chart, QStringLiteral("r Sou. ") + zdar);
    QVERIFY(north);
    QVERIFY(south);
    // July 2022 has no south value.
    QCOMPARE(north->count(), 2);
    QCOMPARE(south->count(), 1);
    // A colour for each half, a kind of line for each station (in number
    // order: 5, 042, 117).
    const QList<QLineSeries *> firstStation = {
        seriesNamed(chart, QString::fromUtf8("r Nor. 5 Hvězdárna Úpice")),
        seriesNamed(chart, QString::fromUtf8("r Sou. 5 Hvězdárna Úpice"))};
    const QList<QLineSeries *> lastStation = {seriesNamed(chart, QStringLiteral("r Nor. 117")),
                                              seriesNamed(chart, QStringLiteral("r Sou. 117"))};
    QVERIFY(!firstStation.contains(nullptr));
    QVERIFY(!lastStation.contains(nullptr));
    QVERIFY(north->color() != south->color());
    for (const QList<QLineSeries *> &halves : {firstStation, lastStation}) {
        QCOMPARE(halves[0]->color(), north->color());
        QCOMPARE(halves[1]->color(), south->color());
        QCOMPARE(halves[0]->pen().style(), halves[1]->pen().style());
    }
    QCOMPARE(firstStation[0]->pen().style(), Qt::SolidLine);
    QCOMPARE(north->pen().style(), Qt::DashLine);
    QCOMPARE(lastStation[0]->pen().style(), Qt::DotLine);
}

void TestOverviewWindow::timeAxisSpansTheArchive() {
    QVERIFY(openArchive());
    // March 2021 to December 2023: the years 2021 to 2023 and the end of
    // 2023, as the core plans the axis.
    const TimeChartData data = monthlyChartData(window->overview().rows);
    QCOMPARE(data.time.tickCount, 4);
    for (const char *name : {"GrafR", "GrafPolokoule"}) {
        QChart *chart = child<QChartView>(name)->chart();
        const auto *axis = qobject_cast<QDateTimeAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->format(), QStringLiteral("yyyy"));
        QCOMPARE(axis->tickCount(), data.time.tickCount);
        QCOMPARE(axis->min(), data.time.min);
        QCOMPARE(axis->max(), data.time.max);
        QCOMPARE(axis->min().date(), QDate(2021, 1, 3));
        QCOMPARE(axis->titleText(), QStringLiteral("Rok"));
        QVERIFY(axis->labelsVisible());
        for (QAbstractSeries *s : chart->series())
            QCOMPARE(s->attachedAxes().size(), 2);
    }
}

void TestOverviewWindow::dayChartTakesWholeNumbersOfTheSheet() {
    // A 30-day month on the sheet; only whole numbers in "r" are values.
    numberDays(sheet, 30);
    const std::map<int, QString> r = {{1, "25"}, {2, "abc"}, {3, "1,5"},  {4, " 7"},   {5, ""},
                                      {6, "0"},  {9, "-3"},  {30, "114"}, {12, "12x"}, {15, "$10"}};
    for (const auto &[day, text] : r)
        sheet.setText(5, GridModel::FirstDayRow + day - 1, text);
    const DayChartData data = sheetDayChartData(sheet);
    QVERIFY(open(dir->path(), sheet));
    // The sheet changing afterwards changes nothing: the window has a copy.
    sheet.setText(5, GridModel::FirstDayRow, QStringLiteral("99"));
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
    QVERIFY(tabs);
    auto *view = child<QChartView>(viewName);
    QVERIFY(view);
    tabs->setCurrentWidget(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitGraf"), Qt::LeftButton);
}

void TestOverviewWindow::chartSavedAsPng() {
    QVERIFY(openArchive());
    const QString path = dir->filePath(QStringLiteral("graf.png"));
    saveChart("GrafR", path);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("save: Obrázky SVG nebo PNG|*.svg *.png|") +
                                         dir->path() + QStringLiteral("|prehled-r.png")});
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    // Twice the view's size, and a picture: lines, text and the background.
    const QSize viewSize = child<QChartView>("GrafR")->size();
    QCOMPARE(image.size(), viewSize * 2);
    QVERIFY(image.width() >= 800);
    QVERIFY(image.height() >= 400);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    QCOMPARE(image.pixel(2, 2), QColor(230, 230, 230).rgb());
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
}

void TestOverviewWindow::chartSavedAsSvg() {
    QVERIFY(openArchive());
    const QString path = dir->filePath(QStringLiteral("polokoule.SVG"));
    saveChart("GrafPolokoule", path);
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY(dialogs->shown[0].endsWith(QStringLiteral("|prehled-polokoule.png")));
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith("<?xml"));
    QVERIFY(bytes.contains("<svg"));
    QVERIFY(bytes.contains("</svg>"));
    QVERIFY(bytes.contains(
        QStringLiteral("<title>Měsíční průměr r podle polokoulí: r Nor. a r Sou.</title>")
            .toUtf8()));
    // Drawn, not pasted in as one picture: the six lines and the texts.
    QVERIFY(bytes.count("<polyline") >= 6);
    QVERIFY(bytes.count("<text") > 10);
    QVERIFY(!bytes.contains("<image"));
}

void TestOverviewWindow::chartWithAnotherEndingRefused() {
    QVERIFY(openArchive());
    const QString path = dir->filePath(QStringLiteral("graf.jpg"));
    saveChart("GrafDny", path);
    QCOMPARE(dialogs->shown.size(), 2);
    QVERIFY(dialogs->shown[0].endsWith(QStringLiteral("|prehled-dny.png")));
    QCOMPARE(dialogs->shown[1],
             QStringLiteral("error: Graf lze uložit jen jako obrázek PNG nebo SVG, se jménem "
                            "končícím „.png“ nebo „.svg“, ne jako „graf.jpg“."));
    QVERIFY(!QFileInfo::exists(path));
}

// A picture that cannot be made is an error, never empty PNG bytes that
// "Uložit graf" would write in place of the user's picture.
void TestOverviewWindow::chartOfNoSizeMakesNoPicture() {
    QChartView view;
    view.resize(0, 0);
    QCOMPARE(view.size(), QSize(0, 0));
    try {
        const QByteArray bytes = chartPng(&view);
        QFAIL(qPrintable(QStringLiteral("a picture of %1 bytes was made").arg(bytes.size())));
    } catch (const ProtokolError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Obrázek grafu o rozměrech 0 × 0 bodů nelze vytvořit"));
    }
}

void TestOverviewWindow::tableSavedAsCsv() {
    QVERIFY(openArchive());
    // The table is saved in the overview's order, however it is sorted.
    clickCaption(child<QTableView>("Tabulka"), 8);
    const QByteArray expected = overviewCsv(readOverview(dir->path()));
    const QString path = dir->filePath(QStringLiteral("tabulka.txt"));
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitTabulku"), Qt::LeftButton);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("save: Soubory CSV|*.csv|") + dir->path() +
                                         QStringLiteral("|prehled.csv")});
    const QByteArray bytes = readBytes(path);
    QCOMPARE(bytes, expected);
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
    const QString path = dir->filePath(QStringLiteral("chybi/") + name);
    dialogs->saveChoices << path;
    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(dialogs->shown.size(), 2);
    QVERIFY2(dialogs->shown[1].startsWith(QStringLiteral("error: Soubor „") + path +
                                          QStringLiteral("“ nelze zapsat: ")),
             qPrintable(dialogs->shown[1]));
    QVERIFY(dialogs->shown[1].endsWith(u'.'));
    QVERIFY(!QFileInfo::exists(path));
    // A cancelled dialog writes nothing and says nothing.
    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(dialogs->shown.size(), 3);
    QVERIFY(dialogs->shown[2].startsWith(QStringLiteral("save: ")));
}

void TestOverviewWindow::unreadableFolderShown() {
    const QString missing = dir->filePath(QStringLiteral("neni"));
    QVERIFY(open(missing, sheet));
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY2(dialogs->shown[0].startsWith(QStringLiteral("error: ")),
             qPrintable(dialogs->shown[0]));
    const QString reason = dialogs->shown[0].mid(7);
    QVERIFY(reason.endsWith(u'.'));
    QVERIFY2(reason.contains(missing), qPrintable(reason));
    QCOMPARE(child<QLabel>("Souhrn")->text(), reason);
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 0);
    QVERIFY(!child<QPushButton>("UlozitTabulku")->isEnabled());
}

void TestOverviewWindow::cancelStopsAfterTheFile() {
    writeArchive(dir->path());
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("vypis.csv"))));
    auto held = std::make_shared<HeldReading>();
    window = new OverviewWindow(dir->path(), sheet, dialogs);
    window->setReader(HeldReading::reader(held));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The first file is read and the window still answers: it shows the
    // progress while the reading waits.
    auto *progress = child<QProgressBar>("Prubeh");
    QTRY_COMPARE(progress->value(), 1);
    QCOMPARE(progress->maximum(), 5);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->text(), QStringLiteral("1 z 5 souborů"));
    QVERIFY(window->isReading());
    QVERIFY(!child<QPushButton>("UlozitTabulku")->isEnabled());
    auto *cancel = child<QPushButton>("Zrusit");
    QVERIFY(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isReading(), 30000);
    QVERIFY(held->ended);
    QVERIFY(held->endedCancelled);
    QVERIFY(window->overview().cancelled);
    QCOMPARE(window->overview().filesRead, 1);
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 1);
    QCOMPARE(child<QLabel>("Souhrn")->text(),
             QStringLiteral("Čtení bylo zrušeno, přehled je neúplný. Přečteno souborů: 1, z toho "
                            "protokolů: 1. Žádný soubor nebyl vynechán."));
    QVERIFY(!progress->isVisible());
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewWindow::windowGoesWhileReading_data() {
    QTest::addColumn<bool>("closeIt");
    QTest::newRow("closed") << true;
    QTest::newRow("its owner deleted") << false;
}

void TestOverviewWindow::windowGoesWhileReading() {
    QFETCH(bool, closeIt);
    writeArchive(dir->path());
    auto held = std::make_shared<HeldReading>();
    auto *owner = new QWidget;
    window = new OverviewWindow(dir->path(), sheet, dialogs, owner);
    window->setReader(HeldReading::reader(held));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(child<QProgressBar>("Prubeh")->value(), 1);
    QVERIFY(!held->ended);
    if (closeIt) {
        QVERIFY(window->close());
        QTRY_VERIFY(!window);
    } else {
        delete owner;
        owner = nullptr;
        QVERIFY(!window);
    }
    // The window waited for the thread, which stopped on being told.
    QVERIFY(held->ended);
    QVERIFY(held->endedCancelled);
    delete owner;
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewWindow::openedThroughTheForm() {
    FormFixture fx;
    writeArchive(fx.dir.path());
    QVERIFY(fx.start());
    // The sheet's r of days 2 and 3.
    fx.cells().setText(5, GridModel::FirstDayRow + 1, QStringLiteral("31"));
    fx.cells().setText(5, GridModel::FirstDayRow + 2, QStringLiteral("45"));
    auto *button = fx.form->findChild<QPushButton *>(QStringLiteral("Prehled"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Přehled"));
    QTest::mouseClick(button, Qt::LeftButton);
    QList<OverviewWindow *> windows = fx.form->findChildren<OverviewWindow *>();
    QCOMPARE(windows.size(), 1);
    window = windows.front();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(window->windowTitle(), QStringLiteral("Přehled pozorování"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isReading(), 30000);
    auto *table = child<QTableView>("Tabulka");
    QCOMPARE(table->model()->rowCount(), 5);
    QCOMPARE(columnTexts(table, 0),
             (QStringList{"202103_042.csv", "202104_117.csv", "202207_042.csv", "202305_5.csv",
                          "202312_042.csv"}));
    QCOMPARE(rowTexts(table, 3).mid(0, 9),
             (QStringList{"202305_5.csv", QString::fromUtf8("Hvězdárna Úpice"), "5", "2023", "5",
                          "2", "8,0", "0,0", "80,0"}));
    const auto *days =
        qobject_cast<QLineSeries *>(child<QChartView>("GrafDny")->chart()->series().value(0));
    QVERIFY(days);
    QCOMPARE(points(days), (QList<QPointF>{{2, 31}, {3, 45}}));
    // The form stays usable, and a second click opens a second window.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(fx.form->findChildren<OverviewWindow *>().size(), 2);
    QVERIFY(fx.form->isEnabled());
    window = nullptr;
    // The form takes its windows along (the fixture deletes it).
}

QTEST_MAIN(TestOverviewWindow)
#include "tst_overviewwindow.moc"
