// SPDX-License-Identifier: GPL-3.0-or-later
// The overview window as the program opens it: from its module, loaded on
// the first click of "Přehled". What goes wrong with the module is told in a
// box, and the form goes on. The failures come first: once loaded, the
// module stays.
#include "common/files.h"
#include "common/formfixture.h"
#include "common/overviewarchive.h"
#include "sheet/overviewlauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString openFailure(const QString &reason) {
    return QStringLiteral("error: Přehled pozorování nelze otevřít: ") + reason;
}

// The windows the form has opened, whatever their class: the module has its
// own copy of the window's class, so they are found by name.
QList<QWidget *> overviewWindows(const TForm1 *form) {
    return form->findChildren<QWidget *>(QStringLiteral("OverviewWindow"),
                                         Qt::FindDirectChildrenOnly);
}

} // namespace

class TestOverviewModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { overviewlauncher::setModuleFolders({}); }
    void lookedForBesideTheProgramAndWhereInstalled();
    void missingModuleTold();
    void notALibraryTold();
    void moduleOfAnotherBuildRefused();
    void openedFromTheModule();

private:
    // Clicks "Přehled" on a form started over the archive, with the module
    // looked for in the folders given; the form's boxes are in fx.dialogs.
    void clickOverview(FormFixture &fx, const QStringList &folders) {
        overviewarchive::write(fx.dir.path());
        QVERIFY(fx.start());
        overviewlauncher::setModuleFolders(folders);
        QTest::mouseClick(control<QPushButton>(fx.form, "Prehled"), Qt::LeftButton);
    }
    void expectRefused(FormFixture &fx, const QString &reason) {
        QCOMPARE(fx.dialogs->shown, QStringList{openFailure(reason)});
        QVERIFY(overviewWindows(fx.form).isEmpty());
        QVERIFY(fx.form->isEnabled());
    }
};

void TestOverviewModule::lookedForBesideTheProgramAndWhereInstalled() {
    const QString program = QCoreApplication::applicationDirPath();
    const QStringList folders = overviewlauncher::moduleFolders();
    const QString installed =
        QDir::cleanPath(program + QStringLiteral("/" PROTOKOL_MODULE_DIR_FROM_PROGRAM));
    QCOMPARE(folders.at(0), program);
    // On Windows the module is installed beside the program, which is one
    // place to look.
    if (installed == program) {
        QCOMPARE(folders.size(), 1);
        return;
    }
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders.at(1), installed);
    QVERIFY(!QDir(folders.at(1)).isRelative());
}

void TestOverviewModule::missingModuleTold() {
    QTemporaryDir empty;
    QTemporaryDir emptyToo;
    FormFixture fx;
    clickOverview(fx, {empty.path(), emptyToo.path()});
    expectRefused(fx, QStringLiteral("chybí jeho knihovna „%1“ (hledána v „%2“ a „%3“).")
                          .arg(overviewlauncher::moduleFileName(),
                               QDir::toNativeSeparators(empty.path()),
                               QDir::toNativeSeparators(emptyToo.path())));
}

void TestOverviewModule::notALibraryTold() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(overviewlauncher::moduleFileName());
    QVERIFY(writeBytes(path, "not a library\n"));
    FormFixture fx;
    clickOverview(fx, {folder.path()});
    QCOMPARE(fx.dialogs->shown.size(), 1);
    const QString prefix = openFailure(
        QStringLiteral("jeho knihovnu „%1“ nelze načíst: ").arg(QDir::toNativeSeparators(path)));
    QVERIFY2(fx.dialogs->shown.front().startsWith(prefix), qPrintable(fx.dialogs->shown.front()));
    // The loader's own reason follows.
    QVERIFY(fx.dialogs->shown.front().size() > prefix.size());
    QVERIFY(overviewWindows(fx.form).isEmpty());
}

void TestOverviewModule::moduleOfAnotherBuildRefused() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(overviewlauncher::moduleFileName());
    QVERIFY(QFile::copy(QStringLiteral(FOREIGN_MODULE), path));
    FormFixture fx;
    clickOverview(fx, {folder.path()});
    expectRefused(fx, QStringLiteral("knihovna „%1“ patří k jinému sestavení programu; program je "
                                     "třeba nainstalovat znovu.")
                          .arg(QDir::toNativeSeparators(path)));
}

void TestOverviewModule::openedFromTheModule() {
    FormFixture fx;
    clickOverview(fx, {QStringLiteral(MODULE_DIR)});
    QVERIFY(fx.dialogs->shown.isEmpty());
    QList<QWidget *> windows = overviewWindows(fx.form);
    QCOMPARE(windows.size(), 1);
    QWidget *window = windows.front();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Přehled pozorování"));
    // The module's window reads the folder as the program's would.
    auto *table = window->findChild<QTableView *>(QStringLiteral("Tabulka"));
    QVERIFY(table);
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 5, 30000);
    QCOMPARE(table->model()->index(3, 0).data().toString(), QStringLiteral("202305_5.csv"));
    QCOMPARE(table->model()->index(3, 8).data().toString(), QStringLiteral("80,0"));
    // Once loaded, the module opens the next window at once.
    QTest::mouseClick(control<QPushButton>(fx.form, "Prehled"), Qt::LeftButton);
    QCOMPARE(overviewWindows(fx.form).size(), 2);
    QVERIFY(fx.dialogs->shown.isEmpty());
}

QTEST_MAIN(TestOverviewModule)
#include "tst_overviewmodule.moc"
