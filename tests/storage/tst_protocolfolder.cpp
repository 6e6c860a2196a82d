// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ownhome.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "storage/protocolfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// Where the program keeps its protocols, chosen in real folders: a home of
// the test's own (HOME), with a Czech desktop's documents folder.
class TestProtocolFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { ownHome.reset(); }

    void folderStartedIn_data();
    void folderStartedIn();
    void namedFolder();
    void namedFolderMissing();

private:
    QString documents() const { return ownHome->filePath(QStringLiteral("Dokumenty")); }
    std::unique_ptr<OwnHome> ownHome;
};

void TestProtocolFolder::init() {
    ownHome = std::make_unique<OwnHome>();
    QVERIFY(ownHome->isValid());
    QVERIFY(ownHome->nameDocumentsFolder(QStringLiteral("Dokumenty")));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
}

void TestProtocolFolder::folderStartedIn_data() {
    QTest::addColumn<QString>("startedIn");
    QTest::addColumn<bool>("documentsFolder");
    // As a desktop menu starts programs.
    QTest::newRow("the home folder") << "~" << true;
    // Nothing can be made in /proc, not even by root.
    QTest::newRow("a folder that cannot be written") << "/proc" << true;
    QTest::newRow("a folder removed after the start") << "~/gone" << true;
    // As the Start menu and a double click on the program start it on
    // Windows; a per-user install there can be written to.
    QTest::newRow("the program's own folder") << "program" << true;
    QTest::newRow("a folder of one's own, from a terminal") << "~/pozorovani" << false;
    QTest::newRow("a folder outside the home") << "outside" << false;
}

void TestProtocolFolder::folderStartedIn() {
    QFETCH(QString, startedIn);
    QFETCH(bool, documentsFolder);
#ifdef Q_OS_WIN
    if (startedIn == QStringLiteral("/proc"))
        QSKIP("Windows has no folder that even its administrator cannot write to");
    if (startedIn == QStringLiteral("~/gone"))
        QSKIP(posix::CurrentFolderKept);
#endif
    TEMP_FOLDER(outside);
    QString folder = startedIn;
    if (folder == QStringLiteral("outside"))
        folder = outside.path();
    else if (folder == QStringLiteral("program"))
        folder = QCoreApplication::applicationDirPath();
    else if (folder.startsWith(u'~'))
        folder = ownHome->path() + folder.mid(1);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    if (startedIn == QStringLiteral("~/gone"))
        QVERIFY(QDir(folder).removeRecursively());

    const ProtocolFolder chosen = chooseProtocolFolder(QString());
    QCOMPARE(chosen.error, QString());
    const QString expected =
        documentsFolder ? documents() + QStringLiteral("/Protokol") : QDir(folder).absolutePath();
    QCOMPARE(chosen.path, expected);
    // Made when it is first needed, and only then.
    QCOMPARE(QFileInfo(documents() + QStringLiteral("/Protokol")).isDir(), documentsFolder);
    // The probe leaves nothing behind.
    QCOMPARE(QDir(chosen.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestProtocolFolder::namedFolder() {
    const QString named = ownHome->filePath(QStringLiteral("archiv"));
    QVERIFY(QDir().mkpath(named));
    QVERIFY(QDir::setCurrent(ownHome->path()));
    const ProtocolFolder chosen = chooseProtocolFolder(named);
    QCOMPARE(chosen.path, named);
    QVERIFY(!QFileInfo(documents() + QStringLiteral("/Protokol")).exists());
}

void TestProtocolFolder::namedFolderMissing() {
    const QString named = ownHome->filePath(QStringLiteral("neni"));
    const ProtocolFolder chosen = chooseProtocolFolder(named);
    QCOMPARE(chosen.path, QString());
    QCOMPARE(chosen.error,
             QStringLiteral("Složka „%1“ neexistuje nebo to není složka.").arg(named));
    QVERIFY(!QFileInfo(named).exists());
}

QTEST_GUILESS_MAIN(TestProtocolFolder)
#include "tst_protocolfolder.moc"
