// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/formfixture.h"
#include "overviewwindow/overviewwindowtest.h"
#include "platform/error.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <stdexcept>

// The overview window reading its folder in the background: progress,
// "Zrušit", the window going while it reads, a folder that cannot be read,
// and the window opened from the form.
class TestOverviewReading : public OverviewWindowTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void unreadableFolderShown();
    void failedReadingShownAsTheFormShowsIt_data();
    void failedReadingShownAsTheFormShowsIt();
    void cancelStopsAfterTheFile();
    void windowGoesWhileReading_data();
    void windowGoesWhileReading();
    void windowGoesBeforeReading();
    void openedThroughTheForm();
};

void TestOverviewReading::unreadableFolderShown() {
    const QString missing = dir->filePath(QStringLiteral("neni"));
    QVERIFY(open(missing, sheet));
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY2(dialogs->shown[0].startsWith(QStringLiteral("error: ")),
             qPrintable(dialogs->shown[0]));
    const QString reason = dialogs->shown[0].mid(7);
    QVERIFY(reason.endsWith(u'.'));
    QVERIFY2(reason.contains(QDir::toNativeSeparators(missing)), qPrintable(reason));
    QCOMPARE(child<QLabel>("Souhrn")->text(), reason);
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 0);
    QVERIFY(!child<QPushButton>("UlozitTabulku")->isEnabled());
}

void TestOverviewReading::failedReadingShownAsTheFormShowsIt_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("our error, full stop added")
        << 0 << QStringLiteral("Složku „x“ nelze přečíst: Přístup odepřen.");
    QTest::newRow("any other exception") << 1 << QStringLiteral("bad.");
    QTest::newRow("not even an exception") << 2 << QStringLiteral("Neznámá chyba.");
}

// A reading that fails on its thread is put in the words of the form's
// guard, in the summary and in the error box, and nothing is saved as a table.
void TestOverviewReading::failedReadingShownAsTheFormShowsIt() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    window = new OverviewWindow(dir->path(), sheet, dialogs);
    window->setReader([kind](const QString &, const OverviewProgress &progress,
                             const std::atomic<bool> *, const InternationalSeries *) -> Overview {
        progress(1, 3);
        switch (kind) {
        case 0:
            throw ProtokolError(QStringLiteral("Složku „x“ nelze přečíst: Přístup odepřen"));
        case 1:
            throw std::runtime_error("bad");
        default:
            throw 42;
        }
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isReading(), 30000);
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("error: ") + shown});
    QCOMPARE(child<QLabel>("Souhrn")->text(), shown);
    QVERIFY(!child<QProgressBar>("Prubeh")->isVisible());
    QVERIFY(!child<QPushButton>("Zrusit")->isVisible());
    QVERIFY(!child<QPushButton>("UlozitTabulku")->isEnabled());
    QVERIFY(child<QPushButton>("UlozitGraf")->isEnabled());
    QCOMPARE(child<QTableView>("Tabulka")->model()->rowCount(), 0);
}

void TestOverviewReading::cancelStopsAfterTheFile() {
    overviewarchive::write(dir->path());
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

void TestOverviewReading::windowGoesWhileReading_data() {
    QTest::addColumn<bool>("closeIt");
    QTest::newRow("closed") << true;
    QTest::newRow("its owner deleted") << false;
}

void TestOverviewReading::windowGoesWhileReading() {
    QFETCH(bool, closeIt);
    overviewarchive::write(dir->path());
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

// A window that goes before its reading has begun or just as it begins: a
// window never shown reads nothing, and a reading that started has ended,
// told to stop, by the time the window is gone.
void TestOverviewReading::windowGoesBeforeReading() {
    overviewarchive::write(dir->path());
    auto neverShown = std::make_shared<HeldReading>();
    window = new OverviewWindow(dir->path(), sheet, dialogs);
    window->setReader(HeldReading::reader(neverShown));
    delete window;
    QVERIFY(!window);

    auto held = std::make_shared<HeldReading>();
    window = new OverviewWindow(dir->path(), sheet, dialogs);
    window->setReader(HeldReading::reader(held));
    window->show();
    QVERIFY(window->isReading());
    QVERIFY(window->close());
    QTRY_VERIFY(!window);
    QCOMPARE(held->ended.load(), held->started.load());
    if (held->ended)
        QVERIFY(held->endedCancelled);
    QVERIFY(!neverShown->started);
    QVERIFY(dialogs->shown.isEmpty());
}

void TestOverviewReading::openedThroughTheForm() {
    FormFixture fx;
    overviewarchive::write(fx.dir.path());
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

QTEST_MAIN(TestOverviewReading)
#include "tst_overviewreading.moc"
