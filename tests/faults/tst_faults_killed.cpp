// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at its last step, the rename of the finished temporary file
// over the protocol, and what the next start in the folder does with the
// writer's temporary files it finds there.
#include "faultstest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/tempfolder.h"
#include "platform/savefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

const QString Protocol = QStringLiteral("202304_042.csv");

// The writer's temporary files in the folder. This and the question are the
// killed save's, which needs the library preloaded on Linux.
[[maybe_unused]] QStringList temporaryFiles(const QString &folder) {
    QStringList found;
    for (const QString &name : entries(folder)) {
        if (replacedFileName(name))
            found << name;
    }
    return found;
}

// The question the start asks about a whole protocol left behind.
[[maybe_unused]] QString finishQuestion(const QString &folder, const QString &temporaryName) {
    const QString temporary = QDir(folder).filePath(temporaryName);
    return QStringLiteral("question: Uložení protokolu „%1“ bylo přerušeno; nový protokol zůstal "
                          "celý v souboru „%2“ (zapsán %3). Dokončit uložení? „Ano“ ho uloží "
                          "jako „%1“, „Ne“ ho smaže.")
        .arg(*replacedFileName(temporaryName), QDir::toNativeSeparators(temporary),
             QFileInfo(temporary).lastModified().toString(QStringLiteral("d.M.yyyy H:mm")));
}

} // namespace

class TestFaultsKilled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAtRenameOffered_data();
    void killedAtRenameOffered();
    void strayTemporaryFilesSwept();
    void temporaryNames_data();
    void temporaryNames();
};

void TestFaultsKilled::killedAtRenameOffered_data() {
    QTest::addColumn<bool>("finish");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
}

void TestFaultsKilled::killedAtRenameOffered() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's runtime must come first in a process; a preloaded library "
          "would stand before it");
#elif !defined(KILLATRENAME)
    QSKIP("the save is killed at its rename through a library preloaded on Linux");
#else
    QFETCH(bool, finish);
    const QByteArray old = protocol(Protocol);
    // The protocol the save makes, saved once without a kill.
    TEMP_FOLDER(free);
    QVERIFY(writeBytes(free.filePath(Protocol), old));
    const QStringList freeShown = runChild(free.path(), QStringLiteral("save"), -1);
    QVERIFY2(freeShown.filter(QStringLiteral("error")).isEmpty(),
             qPrintable(freeShown.join(u'\n')));
    const QByteArray saved = readBytes(free.filePath(Protocol));
    QVERIFY(saved != old);

    TEMP_FOLDER(dir);
    TEMP_FOLDER(childData);
    QVERIFY(writeBytes(dir.filePath(Protocol), old));
    QVERIFY(setModified(dir.filePath(Protocol), QDateTime::currentDateTime().addSecs(-3600)));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILLATRENAME));
    environment.insert(QStringLiteral("PROTOKOL_KILL_AT_RENAME"), QLatin1Char('/') + Protocol);
    // Its drafts are none of the next start's business.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), childData.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(FAULTCHILD), {dir.path(), QStringLiteral("save")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readBytes(dir.filePath(Protocol)), old);
    const QStringList left = temporaryFiles(dir.path());
    QCOMPARE(left.size(), 1);
    const QString temporary = dir.filePath(left.first());
    QCOMPARE(readBytes(temporary), saved);

    // A minute on, the next start finds it.
    QVERIFY(setModified(temporary, QDateTime::currentDateTime().addSecs(-120)));
    const QStringList before = entries(dir.path());
    const QString question = finishQuestion(dir.path(), left.first());
    FormFixture fx;
    fx.dialogs->answers = {finish};
    QVERIFY(fx.startIn(dir.path()));
    QCOMPARE(fx.dialogs->shown, QStringList{question});
    QCOMPARE(readBytes(dir.filePath(Protocol)), finish ? saved : old);
    QVERIFY(!QFileInfo::exists(temporary));
    QStringList after = before;
    after.removeOne(left.first());
    QCOMPARE(entries(dir.path()), after);
#endif
}

// Each kind of temporary file the start may find, and what it does with it.
void TestFaultsKilled::strayTemporaryFilesSwept() {
    TEMP_FOLDER(dir);
    const QByteArray whole = protocol(Protocol);
    const QDateTime now = QDateTime::currentDateTime();
    const auto place = [&dir](const QString &name, const QByteArray &bytes,
                              const QDateTime &written) {
        return writeBytes(dir.filePath(name), bytes) && setModified(dir.filePath(name), written);
    };
    // The protocol, saved ten minutes ago.
    QVERIFY(place(Protocol, whole, now.addSecs(-600)));
    // Cut off part-way, two minutes ago: removed without a word.
    const QString partial = temporaryFileName(Protocol);
    QVERIFY(place(partial, whole.first(whole.size() / 2), now.addSecs(-120)));
    // Whole, but older than the protocol it was to replace: removed.
    const QString older = temporaryFileName(Protocol);
    QVERIFY(place(older, whole, now.addSecs(-900)));
    // Being written right now by another window: left alone.
    const QString young = temporaryFileName(QStringLiteral("202305_042.csv"));
    QVERIFY(place(young, whole.first(100), now));
    // The page image's and a PDF's, two minutes old: removed, nothing asked.
    const QString image = temporaryFileName(QStringLiteral(" OBR.bmp"));
    QVERIFY(place(image, "BM half a picture", now.addSecs(-120)));
    const QString pdf = temporaryFileName(QStringLiteral("202304_042.pdf"));
    QVERIFY(place(pdf, "%PDF-1.4 half", now.addSecs(-120)));
    // The user's own files, however old and whatever they hold, stay.
    const QStringList own = {QStringLiteral("202304_042.csv.backup"),
                             QStringLiteral("202304_042.csv.AbC123"),
                             QStringLiteral(".202304_042.csv.protokol-AbC12.tmp"),
                             QStringLiteral("x.protokol-AbC123.tmp")};
    for (const QString &name : own)
        QVERIFY(place(name, whole.first(100), now.addSecs(-3600)));
    // A folder of the writer's name is no file of the writer's.
    const QString folder = temporaryFileName(QStringLiteral("202306_042.csv"));
    QVERIFY(QDir(dir.path()).mkdir(folder));
#ifndef Q_OS_WIN
    // Nor is a link of its name, nor what the link leads to.
    TEMP_FOLDER(elsewhere);
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeBytes(victim, whole));
    QVERIFY(setModified(victim, now.addSecs(-120)));
    const QString link = temporaryFileName(QStringLiteral("202307_042.csv"));
    QVERIFY(QFile::link(victim, dir.filePath(link)));
#endif

    FormFixture fx;
    QVERIFY(fx.startIn(dir.path()));
    QCOMPARE(fx.dialogs->shown, QStringList{});
    QStringList expected = QStringList{Protocol, young, folder} + own;
#ifndef Q_OS_WIN
    expected << link;
    QCOMPARE(readBytes(victim), whole);
#endif
    expected.sort();
    QStringList found = entries(dir.path());
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(readBytes(dir.filePath(Protocol)), whole);
}

void TestFaultsKilled::temporaryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("replaced"); // empty: not one of the writer's
    for (const QString &file : {QStringLiteral("201801_000.csv"), QStringLiteral(" OBR.bmp"),
                                QStringLiteral("Žďár.pdf"), QStringLiteral(".skryty")})
        QTest::addRow("made for %s", qPrintable(file)) << temporaryFileName(file) << file;
    QTest::newRow("backup") << "201801_000.csv.backup"
                            << "";
    QTest::newRow("QSaveFile's name") << "201801_000.csv.GizZqS"
                                      << "";
    QTest::newRow("no dot before") << "201801_000.csv.protokol-Ab3xZ9.tmp"
                                   << "";
    QTest::newRow("five letters") << ".201801_000.csv.protokol-Ab3xZ.tmp"
                                  << "";
    QTest::newRow("seven letters") << ".201801_000.csv.protokol-Ab3xZ9q.tmp"
                                   << "";
    QTest::newRow("not a letter") << ".201801_000.csv.protokol-Ab3x-9.tmp"
                                  << "";
    QTest::newRow("no file's name") << "..protokol-Ab3xZ9.tmp"
                                    << "";
    QTest::newRow("another ending") << ".201801_000.csv.protokol-Ab3xZ9.txt"
                                    << "";
}

// The one test of the writer's names takes each name it makes, and no name
// a user gives a copy of a file.
void TestFaultsKilled::temporaryNames() {
    QFETCH(QString, name);
    QFETCH(QString, replaced);
    QCOMPARE(replacedFileName(name).value_or(QString()), replaced);
}

QTEST_MAIN(TestFaultsKilled)
#include "tst_faults_killed.moc"
