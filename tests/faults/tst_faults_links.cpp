// SPDX-License-Identifier: GPL-3.0-or-later
// Symbolic links planted where the program writes: every writer refuses a
// link at its path and leaves the link and what it leads to as they were.
#include "faultstest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "common/typing.h"
#include "common/userfolders.h"
#include "overviewwindow/overviewwindow.h"
#include "platform/filefailure.h"
#include "platform/privatefiles.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/draft.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// What a victim of a link holds: nothing of the program's.
const QByteArray VictimBytes("somebody else's file\n");

// The form's failure for a link at the path, as its error box shows it.
QString linkRefused(const QString &shownPath) {
    return QStringLiteral("error: ") + cannotWriteFile(shownPath, symbolicLinkRefusal()) +
           QLatin1Char('.');
}

// A link at `link` to a file in `elsewhere`: the victim, with bytes of its own,
// or a name there with nothing at it.
[[nodiscard]] bool plantLink(const QString &link, const QTemporaryDir &elsewhere, bool dangling) {
    const QString target =
        elsewhere.filePath(dangling ? QStringLiteral("missing.txt") : QStringLiteral("victim.txt"));
    return (dangling || writeBytes(target, VictimBytes)) && QFile::link(target, link);
}

// The link still there, leading where it did, and what it leads to untouched.
void checkUntouched(const QString &link, const QTemporaryDir &elsewhere, bool dangling) {
    QVERIFY(QFileInfo(link).isSymLink());
    if (dangling) {
        QCOMPARE(QFileInfo(link).symLinkTarget(),
                 elsewhere.filePath(QStringLiteral("missing.txt")));
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("missing.txt"))));
    } else {
        QCOMPARE(QFileInfo(link).symLinkTarget(), elsewhere.filePath(QStringLiteral("victim.txt")));
        QCOMPARE(readBytes(elsewhere.filePath(QStringLiteral("victim.txt"))), VictimBytes);
    }
    QCOMPARE(entries(elsewhere.path()),
             dangling ? QStringList{} : QStringList{QStringLiteral("victim.txt")});
}

} // namespace

class TestFaultsLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void writerRefusesLink_data();
    void writerRefusesLink();
    void linkAtDraftPathNotWrittenThrough_data();
    void linkAtDraftPathNotWrittenThrough();
    void linkAtDraftPlaceAtStartPassedOver();
    void folderThatIsALinkSaves();
    void ownerOnlyNotThroughLink();

private:
    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<DataFolderAt> m_dataHomeVariable;
};

void TestFaultsLinks::initTestCase() {
    // The drafts live under the program's name, whichever process wrote them.
    QApplication::setApplicationName(QStringLiteral("Protokol"));
}

void TestFaultsLinks::init() {
    // Every test keeps its drafts in a data folder of its own.
    m_dataHome = std::make_unique<QTemporaryDir>();
    VERIFY_TEMP_FOLDER(*m_dataHome);
    m_dataHomeVariable = std::make_unique<DataFolderAt>(m_dataHome->path());
}

void TestFaultsLinks::cleanup() {
    m_dataHomeVariable.reset();
    m_dataHome.reset();
}

void TestFaultsLinks::writerRefusesLink_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("target");  // in the protocol folder
    QTest::addColumn<bool>("nativePath"); // the message names the path with "\\" on Windows
    QTest::addColumn<bool>("dangling");
    for (const bool dangling : {false, true}) {
        const char *kind = dangling ? "dangling link" : "link to a file";
        // The protocol the sheet came from at start, replaced by a link.
        QTest::addRow("Uložit, %s", kind) << "save"
                                          << "202304_042.csv" << true << dangling;
        QTest::addRow("PDF, %s", kind) << "pdf"
                                       << "201801_000.pdf" << true << dangling;
        QTest::addRow("page image, %s", kind) << "image"
                                              << " OBR.bmp" << false << dangling;
        QTest::addRow("station list, %s", kind) << "convert"
                                                << "STAN.txt" << false << dangling;
        QTest::addRow("overview table, %s", kind) << "table"
                                                  << "prehled.csv" << true << dangling;
        QTest::addRow("overview chart PNG, %s", kind) << "chart"
                                                      << "prehled-r.png" << true << dangling;
        QTest::addRow("overview chart SVG, %s", kind) << "chart"
                                                      << "prehled-r.svg" << true << dangling;
    }
}

void TestFaultsLinks::writerRefusesLink() {
#ifdef Q_OS_WIN
    QSKIP(posix::NoSymbolicLinks);
#endif
    QFETCH(QString, writer);
    QFETCH(QString, target);
    QFETCH(bool, nativePath);
    QFETCH(bool, dangling);
    TEMP_FOLDER(elsewhere);
    FormFixture fx;
    QVERIFY(writeBytes(fx.path(QStringLiteral("202304_042.csv")),
                       protocol(QStringLiteral("202304_042.csv"))));
    QVERIFY(writeBytes(fx.path(QStringLiteral("stanice.txt")),
                       readBytes(DataDir + QStringLiteral("/stations/stanice.txt"))));
    QVERIFY(fx.start());
    fx.form->setPrinter(PrinterService::pdfFile(fx.path(QStringLiteral("x.pdf"))));
    const QString link = fx.path(target);
    QVERIFY(!QFileInfo::exists(link) || QFile::remove(link));
    QVERIFY(plantLink(link, elsewhere, dangling));
    const QStringList before = entries(fx.dir.path());

    fx.dialogs->answers = {true};
    fx.dialogs->saveChoices = {link};
    QStringList expected;
    if (writer == QStringLiteral("save")) {
        control<QPushButton>(fx.form, "Button1")->click();
        // Nothing is asked about replacing a file behind the link.
        expected << SaveQuestion;
    } else if (writer == QStringLiteral("pdf")) {
        control<QPushButton>(fx.form, "PdfButton")->click();
        expected << fx.dialogs->shown.value(0);
    } else if (writer == QStringLiteral("image")) {
        control<QPushButton>(fx.form, "Button5")->click();
    } else if (writer == QStringLiteral("convert")) {
        control<QPushButton>(fx.form, "Button3")->click();
    } else {
        QPointer<OverviewWindow> window =
            new OverviewWindow(fx.dir.path(), fx.form->sheet(), fx.dialogs);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QTRY_VERIFY(window->overview().rows.size() == 1 && !window->isReading());
        if (writer == QStringLiteral("table"))
            window->saveTable();
        else
            window->saveChart();
        expected << fx.dialogs->shown.value(0);
        delete window;
    }
    const QString shown = writer == QStringLiteral("convert") ? target : link;
    expected << linkRefused(nativePath ? QDir::toNativeSeparators(shown) : shown);
    QCOMPARE(fx.dialogs->shown, expected);
    checkUntouched(link, elsewhere, dangling);
    // Nothing was left beside it either.
    QCOMPARE(entries(fx.dir.path()), before);
}

void TestFaultsLinks::linkAtDraftPathNotWrittenThrough_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("dangling link") << true;
}

// A link planted where the window keeps its draft, after the window claimed
// the place: the draft is not written through it, and the user hears once
// that the typing is not kept.
void TestFaultsLinks::linkAtDraftPathNotWrittenThrough() {
#ifdef Q_OS_WIN
    QSKIP(posix::NoSymbolicLinks);
#endif
    QFETCH(bool, dangling);
    TEMP_FOLDER(elsewhere);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString draft = DraftStore(draftDirectory(), fx.form->protocolFolder()).path();
    QVERIFY(!QFileInfo::exists(draft));
    QVERIFY(plantLink(draft, elsewhere, dangling));

    control<StringGrid>(fx.form, "StringGrid1")->setFocus();
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, 2);
    type(QStringLiteral("7"));
    const QString told =
        QStringLiteral("message: Rozpracovaný protokol nelze průběžně zálohovat: ") +
        cannotWriteFile(QDir::toNativeSeparators(draft), symbolicLinkRefusal());
    QTRY_COMPARE_WITH_TIMEOUT(fx.dialogs->shown, QStringList{told}, 5000);
    // More typing, more drafts refused: told once.
    type(QStringLiteral("8"));
    QTest::qWait(2 * TForm1::DraftDelayMs + 200);
    QCOMPARE(fx.dialogs->shown, QStringList{told});
    checkUntouched(draft, elsewhere, dangling);
}

// A link at a draft's place when a window starts is neither offered as a
// draft left behind (what it leads to is not read as one) nor written to:
// the window takes the next place.
void TestFaultsLinks::linkAtDraftPlaceAtStartPassedOver() {
#ifdef Q_OS_WIN
    QSKIP(posix::NoSymbolicLinks);
#endif
    TEMP_FOLDER(elsewhere);
    FormFixture fx;
    const QString first = DraftStore(draftDirectory(), fx.dir.path()).path();
    QVERIFY(QDir().mkpath(QFileInfo(first).path()));
    QVERIFY(plantLink(first, elsewhere, false));
    QVERIFY(fx.start());
    control<StringGrid>(fx.form, "StringGrid1")->setFocus();
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, 2);
    type(QStringLiteral("7"));
    const QString second = DraftStore(draftDirectory(), fx.dir.path(), 2).path();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(second).isFile(), 5000);
    QCOMPARE(fx.dialogs->shown, QStringList{});
    checkUntouched(first, elsewhere, false);
}

// Only the last part of the path counts: a protocol folder that is itself a
// link (into a synced folder, say) is where the protocol goes.
void TestFaultsLinks::folderThatIsALinkSaves() {
#ifdef Q_OS_WIN
    QSKIP(posix::NoSymbolicLinks);
#endif
    TEMP_FOLDER(real);
    TEMP_FOLDER(above);
    const QString folder = above.filePath(QStringLiteral("protokoly"));
    QVERIFY(QFile::link(real.path(), folder));
    FormFixture fx;
    QVERIFY(fx.startIn(folder));
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QVERIFY(QFileInfo(real.filePath(QStringLiteral("201801_000.csv"))).isFile());
    QVERIFY(!QFileInfo(real.filePath(QStringLiteral("201801_000.csv"))).isSymLink());
    QCOMPARE(entries(real.path()), QStringList{QStringLiteral("201801_000.csv")});
}

// What makes the drafts' lock the user's alone changes no mode through a
// link: the file it leads to keeps its own.
void TestFaultsLinks::ownerOnlyNotThroughLink() {
    if (!posix::Available)
        QSKIP(posix::NoPermissionBits);
    TEMP_FOLDER(dir);
    TEMP_FOLDER(elsewhere);
    const QString link = dir.filePath(QStringLiteral("x.lock"));
    QVERIFY(plantLink(link, elsewhere, false));
    QVERIFY(QFile::setPermissions(elsewhere.filePath(QStringLiteral("victim.txt")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther));
    QVERIFY(!makeOwnerOnly(link));
    QCOMPARE(posix::modeOf(elsewhere.filePath(QStringLiteral("victim.txt"))),
             QStringLiteral("644"));
    const QString own = dir.filePath(QStringLiteral("own.lock"));
    QVERIFY(writeBytes(own, "1\n"));
    QVERIFY(makeOwnerOnly(own));
    QCOMPARE(posix::modeOf(own), QStringLiteral("600"));
}

QTEST_MAIN(TestFaultsLinks)
#include "tst_faults_links.moc"
