// SPDX-License-Identifier: GPL-3.0-or-later
// Writing when the file system misbehaves: a limit on a file's size, the
// program's directory removed or read-only, a full disk under the PDF.
#include "faultstest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/formstate.h"
#include "common/gridfill.h"
#include "common/pdf.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "platform/textlines.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolformat.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTest>

#include <utility>

namespace {

// A directory as the program finds it before each action: the April protocol,
// a station list, an earlier STAN.txt, an earlier page image and an earlier
// PDF of the page.
[[nodiscard]] bool prepareDirectory(const QString &dir) {
    // The earlier output files are tiny and recognisable, so a test can tell an untouched one from
    // a new or half-written one. The name of the picture really begins with a space.
    return writeBytes(dir + QStringLiteral("/202304_042.csv"),
                      protocol(QStringLiteral("202304_042.csv"))) &&
           writeBytes(dir + QStringLiteral("/stanice.txt"),
                      readBytes(DataDir + QStringLiteral("/stations/stanice.txt"))) &&
           writeBytes(dir + QStringLiteral("/STAN.txt"), "stanice[1,1]:='001';\r\n") &&
           writeBytes(dir + QStringLiteral("/ OBR.bmp"), "BM earlier picture") &&
           writeBytes(dir + QStringLiteral("/protokol.pdf"), "%PDF-1.4 earlier page\n%%EOF\n");
}

} // namespace

// The tests of the size limit run the program's action in a child process, because the limit would
// otherwise bind the test itself. The others drive a form in this process and spoil the folder
// around it.
class TestFaultsWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileSizeLimitKeepsThePreviousFile_data();
    void fileSizeLimitKeepsThePreviousFile();
    void programDirectoryRemoved_data();
    void programDirectoryRemoved();
    void programDirectoryReadOnly();
    void pdfWithADiskFull_data();
    void pdfWithADiskFull();
};

void TestFaultsWrite::fileSizeLimitKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("shortBy"); // the limit is the new file's size less this
    QTest::addColumn<QString>("failure");
    const QString save =
        QStringLiteral("error: Soubor „%1/202304_042.csv“ nelze zapsat: Soubor je příliš velký.");
    const QString convert =
        QStringLiteral("error: Soubor „STAN.txt“ nelze zapsat: Soubor je příliš velký.");
    const QString image =
        QStringLiteral("error: Obrázek stránky nelze uložit do souboru „%1/ OBR.bmp“.");
    const QString pdf =
        QStringLiteral("error: Soubor „%1/protokol.pdf“ nelze zapsat: Soubor je příliš velký.");
    // Half-way, and in the last bytes, which a buffered writer holds until
    // the file is closed.
    const qint64 half = -1;
    for (const qint64 shortBy : {half, qint64(100)}) {
        const char *where = shortBy == half ? "half-way" : "100 bytes before the end";
        QTest::addRow("save, limit %s", where) << "save"
                                               << "202304_042.csv" << shortBy << save;
        QTest::addRow("station list, limit %s", where) << "convert"
                                                       << "STAN.txt" << shortBy << convert;
        QTest::addRow("page image, limit %s", where) << "image"
                                                     << " OBR.bmp" << shortBy << image;
        QTest::addRow("PDF, limit %s", where) << "pdf"
                                              << "protokol.pdf" << shortBy << pdf;
    }
}

void TestFaultsWrite::fileSizeLimitKeepsThePreviousFile() {
    if (!posix::Available)
        QSKIP(posix::Missing);
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(qint64, shortBy);
    QFETCH(QString, failure);

    // Without a limit the action succeeds; its file's size sets the limit.
    TEMP_FOLDER(free);
    QVERIFY(prepareDirectory(free.path()));
    const QStringList freeShown = runChild(free.path(), action, -1);
    QVERIFY2(freeShown.filter(QStringLiteral("error")).isEmpty(),
             qPrintable(freeShown.join(u'\n')));
    const qint64 full = QFileInfo(free.filePath(target)).size();
    QVERIFY(full > 1000);
    const qint64 limit = shortBy < 0 ? full / 2 : full - shortBy;

    TEMP_FOLDER(dir);
    QVERIFY(prepareDirectory(dir.path()));
    const QByteArray before = readBytes(dir.filePath(target));
    const QStringList entriesBefore = entries(dir.path());
    const QStringList shown = runChild(dir.path(), action, limit);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), QString(failure).replace(QStringLiteral("%1"), dir.path()));
    QCOMPARE(readBytes(dir.filePath(target)), before);
    // No half-written file is left beside it either.
    QCOMPARE(entries(dir.path()), entriesBefore);
}

void TestFaultsWrite::programDirectoryRemoved_data() {
    QTest::addColumn<QString>("button");
    // A line ending in "…" is a prefix; %1 is the protocol folder as the
    // program was given it, %2 as the system writes it.
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Uložit") << "Button1"
                            << QStringList{SaveQuestion,
                                           QStringLiteral("error: Soubor „%2%3201801_000.csv“ "
                                                          "nelze zapsat: …")};
    QTest::newRow("Oprava") << "Oprava"
                            << QStringList{ReopenQuestion,
                                           QStringLiteral("open: Soubory CSV|*.csv|%1"),
                                           QStringLiteral("message: Soubor neexistuje")};
    QTest::newRow("Tisk") << "Tiskb"
                          << QStringList{QStringLiteral(
                                 "error: Tiskovou úlohu do souboru „%1/protokol.pdf“ nelze "
                                 "zahájit.")};
    QTest::newRow("page image") << "Button5"
                                << QStringList{QStringLiteral(
                                       "error: Obrázek stránky nelze uložit do souboru "
                                       "„%1/ OBR.bmp“.")};
    QTest::newRow("station list") << "Button3"
                                  << QStringList{QStringLiteral(
                                         "error: Soubor „stanice.txt“ nelze přečíst: …")};
}

void TestFaultsWrite::programDirectoryRemoved() {
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString appDir = fx.form->protocolFolder();
    QCOMPARE(QFileInfo(appDir).canonicalFilePath(), QFileInfo(fx.dir.path()).canonicalFilePath());
    fx.form->setPrinter(
        PrinterService::pdfFile(QDir(appDir).filePath(QStringLiteral("protokol.pdf"))));
    fx.cells().setText(1, 2, QStringLiteral("8"));
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, GridModel::SumRow);
    clickGrid(fx.form);
    QVERIFY(QDir(appDir).removeRecursively());
    // The current cell is left out: saving moves it to the "Prům." row first.
    const auto sheet = [&fx] {
        return sheetState(*fx.form).mid(0, sheetState(*fx.form).size() - 1);
    };
    const QStringList before = sheet();

    fx.dialogs->answers = {true, true};
    // "Oprava" lets the typed cell go.
    fx.dialogs->choices = {Dialogs::Choice::No};
    fx.dialogs->files = {QDir(appDir).filePath(QStringLiteral("201801_000.csv"))};
    fx.form->findChild<QPushButton *>(button)->click();
    QCOMPARE(fx.dialogs->shown.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QString expected = shown[i];
        expected.replace(QStringLiteral("%1"), appDir)
            .replace(QStringLiteral("%2"), QDir::toNativeSeparators(appDir))
            .replace(QStringLiteral("%3"), QDir::separator());
        if (expected.endsWith(u'…')) {
            expected.chop(1);
            QVERIFY2(fx.dialogs->shown[i].startsWith(expected), qPrintable(fx.dialogs->shown[i]));
            // The system's reason follows.
            QVERIFY(fx.dialogs->shown[i].size() > expected.size() + 2);
        } else {
            QCOMPARE(fx.dialogs->shown[i], expected);
        }
    }
    QCOMPARE(sheet(), before);
    QVERIFY(!QFileInfo::exists(appDir));

    // Once the directory is back, the same sheet saves.
    QVERIFY(QDir().mkpath(appDir));
    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown.size(), 1);
    QVERIFY(QFileInfo(QDir(appDir).filePath(QStringLiteral("201801_000.csv"))).isFile());
}

void TestFaultsWrite::programDirectoryReadOnly() {
    if (!posix::Available)
        QSKIP(posix::NoPermissionBits);
    if (posix::isRoot())
        QSKIP("root writes into a read-only directory all the same; a removed directory and a "
              "directory in the file's place make the write fail for root");
    FormFixture fx;
    QVERIFY(fx.start());
    const QString appDir = fx.form->protocolFolder();
    // Without the write permission the folder can still be entered and listed, but no file can be
    // made in it.
    QVERIFY(QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    // The permissions are given back before the first check, because a failed check leaves the
    // function at once and the folder could then not be cleaned up.
    QVERIFY(QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner));
    QCOMPARE(fx.dialogs->shown.size(), 2);
    QVERIFY2(fx.dialogs->shown[1].startsWith(
                 QStringLiteral("error: Soubor „%1/201801_000.csv“ nelze zapsat: ").arg(appDir)),
             qPrintable(fx.dialogs->shown[1]));
    // Neither the protocol nor a temporary file for it may be left behind.
    QCOMPARE(entries(appDir), QStringList{});
}

// "PDF" makes the page in memory: a full temporary folder does not matter,
// and a full disk where the PDF goes keeps the PDF that was there, byte for
// byte, and says why.
void TestFaultsWrite::pdfWithADiskFull_data() {
    QTest::addColumn<bool>("temporaryFolderFull");
    QTest::addColumn<bool>("pdfFolderFull");
    QTest::newRow("the temporary folder full") << true << false;
    QTest::newRow("the PDF's folder full") << false << true;
    QTest::newRow("both full") << true << true;
}

void TestFaultsWrite::pdfWithADiskFull() {
    QFETCH(bool, temporaryFolderFull);
    QFETCH(bool, pdfFolderFull);
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), QStringLiteral("slabý opar"));
    const QString temporaryFolder = fx.path(QStringLiteral("tmp"));
    const QString pdfFolder = fx.path(QStringLiteral("pdf"));
    QVERIFY(QDir().mkdir(temporaryFolder) && QDir().mkdir(pdfFolder));
    QStringList mounted;
    // The guard runs on each way out, also when a check fails or the test is skipped half-way.
    // Declared after the form's fixture, it runs before the fixture goes, so the small disks are
    // unmounted before the folder that holds them is removed.
    const auto unmount = qScopeGuard([&mounted] {
        for (const QString &folder : std::as_const(mounted))
            posix::unmountSmallDisk(folder);
    });
    for (const auto &[folder, full] :
         {std::pair(temporaryFolder, temporaryFolderFull), std::pair(pdfFolder, pdfFolderFull)}) {
        if (!full)
            continue;
        // Each small disk has 65536 bytes. A returned text is the reason why none could be
        // mounted, and the test is then skipped; a disk mounted in the round before is still
        // released by the guard.
        if (const std::optional<QString> why = posix::mountSmallDisk(folder, 64 * 1024))
            QSKIP(qPrintable(*why));
        // Noted only after the mount succeeded, so the guard never unmounts a folder that was not
        // mounted.
        mounted << folder;
    }
    const QString pdf = QDir(pdfFolder).filePath(QStringLiteral("201801_000.pdf"));
    const QByteArray earlier("%PDF-1.4 earlier page\n%%EOF\n");
    // The order matters: a file written before the mount would be hidden beneath it, and after the
    // disk is filled there would be no room for this one.
    QVERIFY(writeBytes(pdf, earlier));
    for (const QString &folder : std::as_const(mounted))
        QVERIFY(fillDisk(folder));
    // The file that filling a disk leaves in the folder; it is expected in the listings of the
    // full folders.
    const QStringList full{QStringLiteral("plno")};

    {
        // The inner block limits the changed temporary folder to the click, so that the checks
        // afterwards run without it.
        const TemporaryFolderAt temporary(temporaryFolder);
        fx.dialogs->saveChoices = {pdf};
        control<QPushButton>(fx.form, "PdfButton")->click();
    }
    // The dialog proposes the program's own folder, while the scripted choice goes elsewhere, so
    // the PDF must follow the choice and not the proposal.
    const QString dialog =
        QStringLiteral("save: Soubory PDF|*.pdf|%1|201801_000.pdf").arg(fx.form->protocolFolder());
    // Only the PDF's own folder decides the outcome: with the temporary folder alone full, the
    // other branch expects a complete PDF.
    if (pdfFolderFull) {
        QCOMPARE(fx.dialogs->shown,
                 (QStringList{dialog, QStringLiteral("error: Soubor „%1“ nelze zapsat: No space "
                                                     "left on device.")
                                          .arg(pdf)}));
        QCOMPARE(readBytes(pdf), earlier);
        QCOMPARE(entries(pdfFolder), QStringList{QStringLiteral("201801_000.pdf")} + full);
    } else {
        QCOMPARE(fx.dialogs->shown, QStringList{dialog});
        const QByteArray bytes = readBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        // The earlier file also begins with "%PDF-" and ends with "%%EOF", so it takes the page
        // count to show that a real page replaced it.
        QCOMPARE(pdfPageCount(bytes), 1);
        // The text is checked only where it can be extracted; without it the checks above have to
        // do.
        if (const std::optional<QString> text = pdfText(pdf)) {
            QVERIFY2(text->contains(QStringLiteral("slabý opar")) &&
                         text->contains(QStringLiteral("N=3")),
                     qPrintable(*text));
        }
        QCOMPARE(entries(pdfFolder), QStringList{QStringLiteral("201801_000.pdf")});
    }
    // Nothing was made in the temporary folder.
    QCOMPARE(entries(temporaryFolder), temporaryFolderFull ? full : QStringList());
}

QTEST_MAIN(TestFaultsWrite)
#include "tst_faults_write.moc"
