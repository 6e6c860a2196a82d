// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/protocolfiles.h"
#include "overview/comparisonseries.h"
#include "overview/international.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewwindowtest.h"
#include "platform/guard.h"

#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QValueAxis>

// The overview window compared with the international sunspot number: the
// file chosen through "Mezinárodní číslo…" and remembered, the table's
// columns, the summary, the two charts and their pictures, and files that are
// no series.

namespace {

// SILSO's lines for the archive of overviewarchive::write:
// 042 in March 2021 observed days 1 (r 25), 2 (r 40) and 5 (r 12): day 2 is
//     missing (-1), so 50 + 30 against 25 + 12: R mez. 40,0, k 2,16; day 5
//     is provisional.
// 117 in April 2021, day 1 (r 33): 66, k 2,00.
// 042 in July 2022, day 10: no line of its own, so no value.
// 5 in May 2023, days 3 (r 70, provisional) and 4 (r 90): 120 and 120,
//     R mez. 120,0, k 1,50.
const QByteArray SilsoLines = "2021;03;01;2021.163;   50;  5.0;  20;1\r\n"
                              "2021;03;02;2021.166;   -1; -1.0;   0;1\r\n"
                              "2021;03;05;2021.174;   30;  4.1;  18;0\r\n"
                              "2021;04;01;2021.248;   66;  6.0;  25;1\r\n"
                              "2022;07;09;2022.519;   80;  7.0;  30;1\r\n"
                              "2023;05;03;2023.337;  120;  9.9;  31;0\r\n"
                              "2023;05;04;2023.340;  120; 10.1;  33;1\r\n";

const QString Summary =
    QStringLiteral("Přečteno souborů: 6, z toho protokolů: 5. Vynecháno souborů: 1.");
const QString Compared =
    QStringLiteral(" Dnů pozorování s mezinárodním číslem: 5, z toho s předběžnou hodnotou: 2 "
                   "(soubor SN_d_tot_V2.0.csv).");

QString remembered() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Protokol"),
                             QStringLiteral("Protokol"));
    return settings.value(OverviewWindow::rememberedSeriesKey()).toString();
}

void remember(const QString &path) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Protokol"),
                       QStringLiteral("Protokol"));
    settings.setValue(OverviewWindow::rememberedSeriesKey(), path);
}

// The reader's own words for a file, as the guard puts them.
QString readerFailure(const QString &path) {
    return failureOf([&path] { readInternationalSeries(path); }).value_or(QString());
}

} // namespace

class TestOverviewComparison : public OverviewWindowTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void withoutASeriesTheWindowIsAsBefore();
    void chosenFileComparesTheArchive();
    void chartsDrawTheComparison();
    void readingAgainCanBeCancelled();
    void brokenStepLineNamedOnceInTheLegend();
    void rememberedFileReadInANewWindow();
    void rememberedFileThatIsNoLongerASeries_data();
    void rememberedFileThatIsNoLongerASeries();
    void badFileRefusedAndNothingChanged_data();
    void badFileRefusedAndNothingChanged();
    void chartsSavedAsPng_data();
    void chartsSavedAsPng();

private:
    QString writeSilso(const QByteArray &bytes = SilsoLines,
                       const QString &name = QStringLiteral("SN_d_tot_V2.0.csv")) {
        const QString path = settingsDir->filePath(name);
        if (!writeBytes(path, bytes))
            return {};
        return path;
    }
    // Answers the open-file dialog with the path and clicks the button; waits
    // until the folder has been read again.
    bool choose(const QString &path) {
        dialogs->files << path;
        QTest::mouseClick(child<QPushButton>("MezinarodniCislo"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !window->isReading(); }, 30000);
    }
    // Clicks the button and calls the dialog off.
    void callOffChoice() {
        dialogs->files << std::nullopt;
        QTest::mouseClick(child<QPushButton>("MezinarodniCislo"), Qt::LeftButton);
    }
    bool tabShown(const char *viewName) const {
        const auto *tabs = child<QTabWidget>("Grafy");
        return tabs->isTabVisible(tabs->indexOf(child<QChartView>(viewName)));
    }
};

void TestOverviewComparison::withoutASeriesTheWindowIsAsBefore() {
    QVERIFY(openArchive());
    const auto *table = child<QTableView>("Tabulka");
    QCOMPARE(table->model()->columnCount(), OverviewTableModel::ColumnTotal);
    QCOMPARE(columnOf(table, QStringLiteral("R mez.")), -1);
    QVERIFY(!tabShown("GrafSrovnani"));
    QVERIFY(!tabShown("GrafKoeficient"));
    QVERIFY(child<QLabel>("Souhrn")->text().startsWith(Summary));
    QVERIFY(!child<QLabel>("Souhrn")->text().contains(QStringLiteral("mezinárodním")));
    auto *button = child<QPushButton>("MezinarodniCislo");
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Mezinárodní číslo…"));
    QVERIFY(button->isEnabled());
    QVERIFY(!window->overview().international);
    // The dialog called off: nothing read, nothing remembered.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("open: Mezinárodní číslo SILSO|*.csv "
                                                        "*.txt|") +
                                         dir->path()});
    QVERIFY(!window->isReading());
    QVERIFY(!window->overview().international);
    QCOMPARE(remembered(), QString());
}

void TestOverviewComparison::chosenFileComparesTheArchive() {
    QVERIFY(openArchive());
    const QString silso = writeSilso();
    QVERIFY(!silso.isEmpty());
    QVERIFY(choose(silso));
    QVERIFY(window->overview().international);
    const auto *table = child<QTableView>("Tabulka");
    const int isn = columnOf(table, QStringLiteral("R mez."));
    const int k = columnOf(table, QStringLiteral("k"));
    QCOMPARE(isn, OverviewTableModel::IsnColumn);
    QCOMPARE(k, OverviewTableModel::KColumn);
    // 202103_042, 202104_117, 202207_042, 202305_5, 202312_042.
    QCOMPARE(columnTexts(table, isn), (QStringList{"40,0", "66,0", "", "120,0", ""}));
    QCOMPARE(columnTexts(table, k), (QStringList{"2,16", "2,00", "", "1,50", ""}));
    QCOMPARE(child<QLabel>("Souhrn")->text(), Summary + Compared);
    QVERIFY(tabShown("GrafSrovnani"));
    QVERIFY(tabShown("GrafKoeficient"));
    QCOMPARE(remembered(), silso);
    // The dialog started in the folder; the next one starts where the file is.
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("open: Mezinárodní číslo SILSO|*.csv "
                                                        "*.txt|") +
                                         dir->path()});
    callOffChoice();
    QCOMPARE(dialogs->shown.last(),
             QStringLiteral("open: Mezinárodní číslo SILSO|*.csv *.txt|") + settingsDir->path());
    // The table saved has the comparison's columns too.
    const QString csv = dir->filePath(QStringLiteral("tabulka.csv"));
    dialogs->saveChoices << csv;
    QTest::mouseClick(child<QPushButton>("UlozitTabulku"), Qt::LeftButton);
    QVERIFY(readBytes(csv).startsWith(
        "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q,isn,k\n"));
}

// The charts draw the core's lines, a colour for each station, the
// international line dashed, the year's k broad and without markers.
void TestOverviewComparison::chartsDrawTheComparison() {
    QVERIFY(openArchive());
    QVERIFY(choose(writeSilso()));
    const std::vector<OverviewRow> &rows = window->overview().rows;
    QChart *comparison = child<QChartView>("GrafSrovnani")->chart();
    const TimeChartData comparisonData = comparisonChartData(rows);
    compareLines(comparison, comparisonData);
    QCOMPARE(comparisonData.lines.size(), std::size_t(6)); // 5, 042 and 117
    QCOMPARE(comparisonData.lines[0].name, QStringLiteral("k·r 5 Hvězdárna Úpice"));
    QCOMPARE(comparisonData.lines[0].points.size(), 1);
    // 70 and 90 times May 2023's k of 1.5.
    QCOMPARE(comparisonData.lines[0].points[0].y(), 80.0 * 1.5);
    QSet<QRgb> colours;
    const QList<QAbstractSeries *> series = comparison->series();
    for (qsizetype i = 0; i < series.size(); i += 2) {
        const auto *own = qobject_cast<QLineSeries *>(series[i]);
        const auto *international = qobject_cast<QLineSeries *>(series[i + 1]);
        // The station's colour, paler.
        const QColor colour = own->pen().color();
        QCOMPARE(international->pen().color(),
                 QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2,
                        (colour.blue() + 255) / 2));
        QVERIFY(!international->pointsVisible());
        QVERIFY(own->pointsVisible());
        QCOMPARE(own->pen().style(), Qt::SolidLine);
        QCOMPARE(international->pen().style(), Qt::DashLine);
        colours.insert(own->pen().color().rgb());
    }
    QCOMPARE(colours.size(), 3);
    QVERIFY(comparison->legend()->isVisible());

    QChart *coefficient = child<QChartView>("GrafKoeficient")->chart();
    const TimeChartData coefficientData = coefficientChartData(rows);
    compareLines(coefficient, coefficientData);
    const auto *yearK =
        seriesNamed(coefficient, QStringLiteral("k za rok 042 Lidová hvězdárna Žďár"));
    QVERIFY(yearK);
    QVERIFY(!yearK->pointsVisible());
    QVERIFY(yearK->pen().widthF() > seriesNamed(coefficient, QStringLiteral("k 042 Lidová "
                                                                            "hvězdárna Žďár"))
                                        ->pen()
                                        .widthF());
    // k's axis steps below 1, with the decimal comma.
    const auto *values = qobject_cast<QValueAxis *>(coefficient->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->titleText(), QStringLiteral("k"));
    QCOMPARE(values->max(), coefficientData.values.max);
    QCOMPARE(values->tickInterval(), coefficientData.values.interval);
    QVERIFY(coefficientData.values.interval < 1);
    QCOMPARE(values->labelFormat(), QStringLiteral("%.1f"));
    QVERIFY(coefficient->localizeNumbers());
    QCOMPARE(coefficient->locale().decimalPoint(), QStringLiteral(","));
    // The time axis is the monthly chart's.
    const auto *time = qobject_cast<QDateTimeAxis *>(coefficient->axes(Qt::Horizontal).value(0));
    const auto *monthlyTime = qobject_cast<QDateTimeAxis *>(
        child<QChartView>("GrafR")->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(time && monthlyTime);
    QCOMPARE(time->min(), monthlyTime->min());
    QCOMPARE(time->max(), monthlyTime->max());
    QCOMPARE(time->tickCount(), monthlyTime->tickCount());
    // The charts of r count whole numbers, as before.
    QVERIFY(!child<QChartView>("GrafR")->chart()->localizeNumbers());
}

// The folder is read again in the background as at the start: the progress
// and "Zrušit" come back, and nothing else is chosen or saved meanwhile.
void TestOverviewComparison::readingAgainCanBeCancelled() {
    QVERIFY(openArchive());
    auto held = std::make_shared<HeldReading>();
    window->setReader(HeldReading::reader(held));
    dialogs->files << writeSilso();
    QTest::mouseClick(child<QPushButton>("MezinarodniCislo"), Qt::LeftButton);
    QVERIFY(window->isReading());
    QVERIFY(QTest::qWaitFor([&held] { return held->started.load(); }, 30000));
    QVERIFY(child<QProgressBar>("Prubeh")->isVisible());
    auto *cancel = child<QPushButton>("Zrusit");
    QVERIFY(cancel->isVisible());
    QVERIFY(cancel->isEnabled());
    for (const char *name : {"MezinarodniCislo", "UlozitTabulku", "UlozitGraf"})
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
    QCOMPARE(child<QLabel>("Souhrn")->text(), QStringLiteral("Soubory se čtou…"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return !window->isReading(); }, 30000));
    QVERIFY(held->endedCancelled);
    // What was read, compared, and said to be incomplete.
    QVERIFY(window->overview().international);
    QVERIFY(window->overview().cancelled);
    const QString summary = child<QLabel>("Souhrn")->text();
    QVERIFY2(summary.startsWith(QStringLiteral("Čtení bylo zrušeno, přehled je neúplný. ")),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("(soubor SN_d_tot_V2.0.csv).")));
    QVERIFY(child<QPushButton>("MezinarodniCislo")->isEnabled());
    QVERIFY(!child<QProgressBar>("Prubeh")->isVisible());
}

// 042 observed in 2021 and 2023, and in 2022 on a day without a value: its
// year's k is two lines of one name, named once in the legend.
void TestOverviewComparison::brokenStepLineNamedOnceInTheLegend() {
    overviewarchive::write(dir->path());
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("202305_042.csv")),
                       protocolfiles::bytes(overviewarchive::protocol(
                           overviewarchive::Zdar, "042", 5, 2023,
                           {{3, overviewarchive::observed(7, 0, "40", "30")}}))));
    QVERIFY(open(dir->path(), sheet));
    QVERIFY(choose(writeSilso()));
    auto *view = child<QChartView>("GrafKoeficient");
    child<QTabWidget>("Grafy")->setCurrentWidget(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QChart *chart = view->chart();
    const QString name = QStringLiteral("k za rok 042 Lidová hvězdárna Žďár");
    QList<QLineSeries *> steps;
    for (QAbstractSeries *s : chart->series()) {
        if (s->name() == name)
            steps << qobject_cast<QLineSeries *>(s);
    }
    QCOMPARE(steps.size(), 2);
    // 2021: 80 against 37; 2023: 120 against 70.
    QCOMPARE(steps[0]->points().first().y(), 80.0 / 37);
    QCOMPARE(steps[1]->points().first().y(), 120.0 / 70);
    QCOMPARE(steps[1]->pen().color(), steps[0]->pen().color());
    const QList<QLegendMarker *> first = chart->legend()->markers(steps[0]);
    const QList<QLegendMarker *> second = chart->legend()->markers(steps[1]);
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QVERIFY(first[0]->isVisible());
    QVERIFY(!second[0]->isVisible());
    // The station's own k keeps its marker.
    QVERIFY(chart->legend()
                ->markers(seriesNamed(chart, QStringLiteral("k 042 Lidová hvězdárna Žďár")))
                .value(0)
                ->isVisible());
}

void TestOverviewComparison::rememberedFileReadInANewWindow() {
    QVERIFY(openArchive());
    const QString silso = writeSilso();
    QVERIFY(choose(silso));
    delete window;
    dialogs->shown.clear();
    QVERIFY(open(dir->path(), sheet));
    // Read again without a dialog.
    QVERIFY(dialogs->shown.isEmpty());
    QVERIFY(window->overview().international);
    const auto *table = child<QTableView>("Tabulka");
    QCOMPARE(columnTexts(table, OverviewTableModel::KColumn),
             (QStringList{"2,16", "2,00", "", "1,50", ""}));
    QVERIFY(child<QLabel>("Souhrn")->text().endsWith(Compared));
    QVERIFY(tabShown("GrafKoeficient"));
    // The next choice starts where the remembered file is.
    callOffChoice();
    QCOMPARE(dialogs->shown.last(),
             QStringLiteral("open: Mezinárodní číslo SILSO|*.csv *.txt|") + settingsDir->path());
}

void TestOverviewComparison::rememberedFileThatIsNoLongerASeries_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is gone
    QTest::newRow("gone") << QByteArray();
    QTest::newRow("a line out of place") << QByteArray(SilsoLines + "konec;souboru\r\n");
}

// A remembered file that is gone or spoilt is told in the reader's words; the
// window works without the comparison, and the file is forgotten.
void TestOverviewComparison::rememberedFileThatIsNoLongerASeries() {
    QFETCH(QByteArray, bytes);
    const QString silso = settingsDir->filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(silso, bytes));
    remember(silso);
    QVERIFY(openArchive());
    const QString failure = readerFailure(silso);
    QVERIFY(failure.contains(QStringLiteral("SN_d_tot_V2.0.csv")));
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("error: ") + failure});
    QVERIFY(!window->overview().international);
    QCOMPARE(child<QTableView>("Tabulka")->model()->columnCount(), OverviewTableModel::ColumnTotal);
    QVERIFY(child<QLabel>("Souhrn")->text().startsWith(Summary));
    QVERIFY(!tabShown("GrafSrovnani"));
    QVERIFY(child<QPushButton>("MezinarodniCislo")->isEnabled());
    QCOMPARE(remembered(), QString());
    // The next window asks nothing.
    delete window;
    dialogs->shown.clear();
    QVERIFY(open(dir->path(), sheet));
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewComparison::badFileRefusedAndNothingChanged_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("chybi.csv");
    QTest::newRow("a protocol") << QByteArray("Hvezdarna;042;;;3;2021\r\n")
                                << QStringLiteral("202103_042.csv");
    QTest::newRow("a day of 13 months")
        << QByteArray("2021;13;01;2021.900;   50;  5.0;  20;1\r\n") << QStringLiteral("sn.txt");
    // Quoted in Windows-1250, as the file is: "š", never U+FFFD.
    QTest::newRow("a line with \"š\" in Windows-1250") << QByteArray("2021;03;01;2021.163;  \x9a"
                                                                     "50;  5.0;  20;1\r\n")
                                                       << QStringLiteral("sn.txt");
    QTest::newRow("an empty file") << QByteArray("<empty>") << QStringLiteral("prazdny.txt");
}

// A file that is no series: the reader's message in a box, and the window as
// it was, the comparison it had included.
void TestOverviewComparison::badFileRefusedAndNothingChanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QVERIFY(openArchive());
    const QString good = writeSilso();
    QVERIFY(choose(good));
    const QString summary = child<QLabel>("Souhrn")->text();
    const QString bad = settingsDir->filePath(name);
    if (bytes == "<empty>")
        QVERIFY(writeBytes(bad, QByteArray()));
    else if (!bytes.isEmpty())
        QVERIFY(writeBytes(bad, bytes));
    dialogs->shown.clear();
    QVERIFY(choose(bad));
    const QString failure = readerFailure(bad);
    QVERIFY(!failure.isEmpty());
    QVERIFY2(!failure.contains(QChar(0xFFFD)), qPrintable(failure));
    if (bytes.contains('\x9a'))
        QVERIFY2(failure.contains(QStringLiteral("„2021;03;01;2021.163;  š50;")),
                 qPrintable(failure));
    if (bytes == "<empty>")
        QVERIFY2(failure.endsWith(QStringLiteral(": soubor je prázdný.")), qPrintable(failure));
    QCOMPARE(dialogs->shown.size(), 2);
    QCOMPARE(dialogs->shown[1], QStringLiteral("error: ") + failure);
    QCOMPARE(child<QLabel>("Souhrn")->text(), summary);
    QCOMPARE(columnTexts(child<QTableView>("Tabulka"), OverviewTableModel::KColumn),
             (QStringList{"2,16", "2,00", "", "1,50", ""}));
    QVERIFY(tabShown("GrafSrovnani"));
    QCOMPARE(remembered(), good);
}

void TestOverviewComparison::chartsSavedAsPng_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("Srovnání") << "GrafSrovnani"
                              << "prehled-srovnani.png";
    QTest::newRow("Koeficient k") << "GrafKoeficient"
                                  << "prehled-koeficient.png";
}

void TestOverviewComparison::chartsSavedAsPng() {
    QFETCH(QString, view);
    QFETCH(QString, suggested);
    QVERIFY(openArchive());
    QVERIFY(choose(writeSilso()));
    auto *tabs = child<QTabWidget>("Grafy");
    auto *chartView = window->findChild<QChartView *>(view);
    QVERIFY(chartView);
    tabs->setCurrentWidget(chartView);
    QVERIFY(QTest::qWaitForWindowExposed(chartView));
    const QString path = dir->filePath(QStringLiteral("graf.png"));
    dialogs->shown.clear();
    dialogs->saveChoices << path;
    QTest::mouseClick(child<QPushButton>("UlozitGraf"), Qt::LeftButton);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("save: Obrázky SVG nebo PNG|*.svg *.png|") +
                                         dir->path() + u'|' + suggested});
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    QCOMPARE(image.size(), chartView->size() * 2);
    // Drawn: the form's background, the white plot, and the lines' colours.
    QSet<QRgb> colours;
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            colours.insert(line[x]);
    }
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    QCOMPARE(image.pixel(2, 2), QColor(230, 230, 230).rgb());
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
    // The first station's colour, drawn.
    QVERIFY(colours.contains(QColor(32, 120, 200).rgb()));
}

QTEST_MAIN(TestOverviewComparison)
#include "tst_overviewcomparison.moc"
