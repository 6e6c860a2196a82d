// SPDX-License-Identifier: GPL-3.0-or-later
// "--prehled … --csv OUT" where another user made OUT a symbolic link: the
// program says so and ends with 1, and neither the link nor what it leads to
// changes; a dangling link's target is not made.
#include "commandline.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestCommandLineLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkAtOutputRefused_data();
    void linkAtOutputRefused();
};

void TestCommandLineLinks::linkAtOutputRefused_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("dangling link") << true;
}

void TestCommandLineLinks::linkAtOutputRefused() {
#ifdef Q_OS_WIN
    QSKIP(posix::NoSymbolicLinks);
#endif
    QFETCH(bool, dangling);
    TEMP_FOLDER(dir);
    TEMP_FOLDER(elsewhere);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
    const QByteArray victim("somebody else's file\n");
    if (!dangling)
        QVERIFY(writeBytes(target, victim));
    const QString output = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(QFile::link(target, output));

    const Run run =
        runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // One line, before the folder is read: nothing of the folder's files.
    QCOMPARE(run.err,
             QStringLiteral("protokol: Soubor „%1“ nelze zapsat: je to symbolický odkaz a "
                            "Protokol do odkazu nezapisuje, aby nepřepsal soubor, na který "
                            "odkaz ukazuje; odkaz odstraňte, nebo zvolte jiné místo\n")
                 .arg(output));
    QVERIFY(QFileInfo(output).isSymLink());
    QCOMPARE(QFileInfo(output).symLinkTarget(), target);
    if (dangling)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(readBytes(target), victim);
    QCOMPARE(entries(elsewhere.path()),
             dangling ? QStringList{} : QStringList{QStringLiteral("victim.txt")});
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("archiv"), QStringLiteral("out.csv")}));
}

QTEST_GUILESS_MAIN(TestCommandLineLinks)
#include "tst_commandline_links.moc"
