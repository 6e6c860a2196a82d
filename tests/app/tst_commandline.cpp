// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// Where Qt would abort for want of a display, on Linux.
const QString NoDisplay = QStringLiteral("protokol: není k dispozici grafické prostředí (proměnné "
                                         "DISPLAY ani WAYLAND_DISPLAY nejsou nastaveny).\n");

} // namespace

// The program's options, answered before any window is made: run as a user
// runs it, without a display.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void overviewTable_data();
    void overviewTable();
    void overviewFailures_data();
    void overviewFailures();
    void passedOverNameShownVisibly_data();
    void passedOverNameShownVisibly();
    void passedOverForItsCause_data();
    void passedOverForItsCause();
    void largeTableWrittenWholeOrNotAtAll();
    void resultThatCannotBeWritten_data();
    void resultThatCannotBeWritten();
    void overviewNeverReplacesAProtocol_data();
    void overviewNeverReplacesAProtocol();
};

void TestCommandLine::answersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The first line of what is printed on standard output.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString help = QStringLiteral("Použití: protokol [SLOŽKA]");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << help << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Protokol " PROTOKOL_VERSION) << QString();
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--tisk")} << 2 << QString()
        << QStringLiteral("protokol: neznámý argument „--tisk“; nápovědu vypíše protokol --help\n");
    QTest::newRow("two folders")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2 << QString()
        << QStringLiteral("protokol: neznámý argument „b“; nápovědu vypíše protokol --help\n");
    const auto usage = [](const char *what) {
        return QStringLiteral("protokol: %1; nápovědu vypíše protokol --help\n")
            .arg(QString::fromUtf8(what));
    };
    QTest::newRow("--prehled without a folder")
        << QStringList{QStringLiteral("--prehled")} << 2 << QString()
        << usage("za „--prehled“ chybí složka");
    QTest::newRow("--prehled followed by an option")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("--csv"),
                       QStringLiteral("a.csv")}
        << 2 << QString() << usage("za „--prehled“ chybí složka");
    QTest::newRow("--prehled without --csv")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("a")} << 2 << QString()
        << usage("k „--prehled“ patří „--csv VÝSTUP“");
    QTest::newRow("--csv without a file")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("a"), QStringLiteral("--csv")}
        << 2 << QString() << usage("za „--csv“ chybí výstupní soubor");
    QTest::newRow("--csv alone") << QStringList{QStringLiteral("--csv"), QStringLiteral("a.csv")}
                                 << 2 << QString()
                                 << usage("„--csv“ patří jen k „--prehled SLOŽKA“");
    QTest::newRow("--prehled twice")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("a"),
                       QStringLiteral("--prehled"), QStringLiteral("b"),
                       QStringLiteral("--csv"),     QStringLiteral("c")}
        << 2 << QString() << usage("neznámý argument „--prehled“");
    QTest::newRow("--silso without --prehled")
        << QStringList{QStringLiteral("--silso"), QStringLiteral("SN_d_tot_V2.0.csv"),
                       QStringLiteral("--csv"), QStringLiteral("c")}
        << 2 << QString() << usage("„--silso“ patří jen k „--prehled SLOŽKA“");
    QTest::newRow("--silso without a file")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("a"), QStringLiteral("--csv"),
                       QStringLiteral("c"), QStringLiteral("--silso")}
        << 2 << QString() << usage("za „--silso“ chybí soubor");
    QTest::newRow("--silso followed by an option")
        << QStringList{QStringLiteral("--prehled"), QStringLiteral("a"), QStringLiteral("--silso"),
                       QStringLiteral("--csv"), QStringLiteral("c")}
        << 2 << QString() << usage("za „--silso“ chybí soubor");
    QTest::newRow("--silso twice") << QStringList{QStringLiteral("--prehled"), QStringLiteral("a"),
                                                  QStringLiteral("--silso"),   QStringLiteral("s"),
                                                  QStringLiteral("--silso"),   QStringLiteral("t"),
                                                  QStringLiteral("--csv"),     QStringLiteral("c")}
                                   << 2 << QString() << usage("neznámý argument „--silso“");
    QTest::newRow("--prehled beside the form's folder")
        << QStringList{QStringLiteral("a"), QStringLiteral("--prehled"), QStringLiteral("b"),
                       QStringLiteral("--csv"), QStringLiteral("c")}
        << 2 << QString() << usage("neznámý argument „a“");
    // Where Qt would abort, one line says why.
    QTest::newRow("no display") << QStringList() << 1 << QString() << NoDisplay;

    // The arguments are taken in the order they were written: --help and
    // --version answer only when no fault comes before them, and of two
    // faults the first is told, naming its argument as it was written.
    const QString prehled = QStringLiteral("--prehled");
    const QString csv = QStringLiteral("--csv");
    QTest::newRow("--help before a fault")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--tisk")} << 0 << help
        << QString();
    QTest::newRow("a fault before --help")
        << QStringList{QStringLiteral("--tisk"), QStringLiteral("--help")} << 2 << QString()
        << usage("neznámý argument „--tisk“");
    QTest::newRow("--version before --help")
        << QStringList{QStringLiteral("-v"), QStringLiteral("-h")} << 0
        << QStringLiteral("Protokol " PROTOKOL_VERSION) << QString();
    QTest::newRow("--help before a folder missing at the end")
        << QStringList{QStringLiteral("--help"), prehled} << 0 << help << QString();
    QTest::newRow("--help where the folder was forgotten")
        << QStringList{prehled, QStringLiteral("--help")} << 2 << QString()
        << usage("za „--prehled“ chybí složka");
    QTest::newRow("--help after a folder forgotten")
        << QStringList{prehled, csv, QStringLiteral("x"), QStringLiteral("-h")} << 2 << QString()
        << usage("za „--prehled“ chybí složka");
    QTest::newRow("a second folder before an unknown option")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--tisk")} << 2
        << QString() << usage("neznámý argument „b“");
    QTest::newRow("an unknown option before a second folder")
        << QStringList{QStringLiteral("--tisk"), QStringLiteral("a"), QStringLiteral("b")} << 2
        << QString() << usage("neznámý argument „--tisk“");
    QTest::newRow("an unknown option with a value")
        << QStringList{QStringLiteral("--tisk=3")} << 2 << QString()
        << usage("neznámý argument „--tisk=3“");
    QTest::newRow("--help with a value") << QStringList{QStringLiteral("--help=ano")} << 2
                                         << QString() << usage("neznámý argument „--help=ano“");
    QTest::newRow("a word after one dash")
        << QStringList{QStringLiteral("-prehled"), QStringLiteral("a"), csv, QStringLiteral("c")}
        << 2 << QString() << usage("neznámý argument „-prehled“");
    QTest::newRow("-h among unknown letters")
        << QStringList{QStringLiteral("-hx")} << 2 << QString() << usage("neznámý argument „-hx“");
    QTest::newRow("\"-\" for the folder")
        << QStringList{QStringLiteral("-")} << 2 << QString() << usage("neznámý argument „-“");
    QTest::newRow("an empty folder after --prehled")
        << QStringList{prehled, QString(), csv, QStringLiteral("c")} << 2 << QString()
        << usage("za „--prehled“ chybí složka");
    // What Qt's parser adds, decided here: short options written together
    // answer as when written apart; a value may follow its option after "=",
    // under the same rules; "--" ends the options, so that a folder may
    // begin with "-" (but not be "-").
    QTest::newRow("-hv") << QStringList{QStringLiteral("-hv")} << 0 << help << QString();
    QTest::newRow("-vh") << QStringList{QStringLiteral("-vh")} << 0
                         << QStringLiteral("Protokol " PROTOKOL_VERSION) << QString();
    QTest::newRow("--prehled= without a folder")
        << QStringList{QStringLiteral("--prehled="), csv, QStringLiteral("c")} << 2 << QString()
        << usage("za „--prehled“ chybí složka");
    QTest::newRow("--csv= followed by an option")
        << QStringList{QStringLiteral("--prehled=a"), QStringLiteral("--csv=-x")} << 2 << QString()
        << usage("za „--csv“ chybí výstupní soubor");
    QTest::newRow("--prehled= twice")
        << QStringList{QStringLiteral("--prehled=a"), QStringLiteral("--prehled=b"), csv,
                       QStringLiteral("c")}
        << 2 << QString() << usage("neznámý argument „--prehled=b“");
    QTest::newRow("--silso= without --prehled")
        << QStringList{QStringLiteral("--silso=s"), QStringLiteral("--csv=c")} << 2 << QString()
        << usage("„--silso“ patří jen k „--prehled SLOŽKA“");
    QTest::newRow("a folder after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << 1 << QString()
        << NoDisplay;
    QTest::newRow("\"-\" for the folder after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("-")} << 2 << QString()
        << usage("neznámý argument „-“");
    QTest::newRow("two folders after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("a"), QStringLiteral("-b")} << 2
        << QString() << usage("neznámý argument „-b“");
    QTest::newRow("a folder after -- beside --prehled")
        << QStringList{prehled,
                       QStringLiteral("a"),
                       csv,
                       QStringLiteral("c"),
                       QStringLiteral("--"),
                       QStringLiteral("d")}
        << 2 << QString() << usage("neznámý argument „d“");
}

void TestCommandLine::answersWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
#ifdef Q_OS_WIN
    if (err == NoDisplay)
        QSKIP("a program on Windows always has its desktop");
#endif
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(PROTOKOL_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(printed.section(u'\n', 0, 0), out);
    QVERIFY(printed.isEmpty() || printed.endsWith(u'\n'));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    QCOMPARE(program.exitCode(), exitCode);
}

// The overview of a folder as CSV, without a display. The July protocol has
// days 3 and 4 observed: g (4 + 5) / 2 = 4.5, f (12 + 14) / 2 = 13, r (52 +
// 64) / 2 = 58, gc 1, fc 2.5, rc 16.5, r Nor. 2.5, r Sou. 2, Q 3.5; F, Oc and
// Obr. have no cell. The June one has only the shaded day 31, which counts.
void TestCommandLine::overviewTable_data() {
    QTest::addColumn<bool>("toStandardOutput");
    QTest::newRow("into a file") << false;
    QTest::newRow("onto standard output") << true;
}

void TestCommandLine::overviewTable() {
    QFETCH(bool, toStandardOutput);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString output = dir.filePath(QStringLiteral("prehled.csv"));
    // A table written before is replaced.
    QVERIFY(writeBytes(output, "old"));

    const Run run = runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"),
                                toStandardOutput ? QStringLiteral("-") : output});
    QCOMPARE(run.err, ArchivePassedOver);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, toStandardOutput ? ArchiveTable : QByteArray());
    QCOMPARE(readBytes(output), toStandardOutput ? QByteArray("old") : ArchiveTable);
}

// Exit code 1 and one line when the folder cannot be read or the table cannot
// be written; a table there before stays as it was.
void TestCommandLine::overviewFailures_data() {
    // Folder and output are relative to the test's directory. "%1" in the message stands for that
    // directory, whose name is known only at run time.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("err");
    QTest::newRow("no such folder")
        << QStringLiteral("chybi") << QStringLiteral("prehled.csv")
        << QStringLiteral("protokol: Složku „%1/chybi“ nelze přečíst: taková složka neexistuje.\n");
    // The system's reason in Qt's Czech words, which the command line has
    // too.
    QTest::newRow("the output in a missing folder")
        << QStringLiteral("archiv")
        << QStringLiteral("chybi/prehled.csv")
#ifdef Q_OS_WIN
        // Windows words this one itself, in the language it was installed in.
        << QStringLiteral("protokol: Soubor „%1/chybi/prehled.csv“ nelze zapsat: ");
#else
        << QStringLiteral("protokol: Soubor „%1/chybi/prehled.csv“ nelze zapsat: Nepodařilo se "
                          "najít žádný takový soubor nebo adresář");
#endif
    // The output path is the archive itself, an existing directory. The text ends in ": " to tell
    // the test that the words after it are the system's and are not compared.
    QTest::newRow("the output a folder")
        << QStringLiteral("archiv") << QStringLiteral("archiv")
        << QStringLiteral("protokol: Soubor „%1/archiv“ nelze zapsat: ");
}

void TestCommandLine::overviewFailures() {
    QFETCH(QString, folder);
    QFETCH(QString, output);
    QFETCH(QString, err);
    TEMP_FOLDER(dir);
    QVERIFY(writeArchive(dir.filePath(QStringLiteral("archiv"))));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("prehled.csv")), "old"));

    const Run run = runProgram({QStringLiteral("--prehled"), dir.filePath(folder),
                                QStringLiteral("--csv"), dir.filePath(output)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // After the files passed over, the failure and its reason.
    // Paths as the system writes them (with "\\" on Windows).
    const QString failure = QDir::toNativeSeparators(err.arg(dir.path()));
    QString lines = run.err;
    if (folder == QStringLiteral("archiv")) {
        QVERIFY2(lines.startsWith(ArchivePassedOver), qPrintable(lines));
        lines.remove(0, ArchivePassedOver.size());
        // A failure ending in ": " is followed by a reason of the system's own.
        if (failure.endsWith(QStringLiteral(": "))) {
            QVERIFY2(lines.startsWith(failure) && lines.endsWith(u'\n') &&
                         lines.count(u'\n') == 1 && lines.size() > failure.size() + 1,
                     qPrintable(lines));
        } else {
            QCOMPARE(lines, failure + u'\n');
        }
    } else {
        QCOMPARE(lines, failure);
    }
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("prehled.csv"))), QByteArray("old"));
}

// A name in the folder is the folder's owner's choice: its escape sequences
// and line ends reach standard error as escapes, never raw, so that they
// neither drive the terminal nor forge a line of their own.
void TestCommandLine::passedOverNameShownVisibly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("colours and a cleared screen")
        << QStringLiteral("\x1b[31m\x1b[2Jčervená\x1b[0m.csv")
        << QStringLiteral("\\x1b[31m\\x1b[2Jčervená\\x1b[0m.csv");
    QTest::newRow("a terminal title")
        << QStringLiteral("\x1b]0;titulek\x07.csv") << QStringLiteral("\\x1b]0;titulek\\x07.csv");
    QTest::newRow("a forged line") << QStringLiteral("a\nprotokol: hotovo\r\tb.csv")
                                   << QStringLiteral("a\\x0aprotokol: hotovo\\x0d\\x09b.csv");
    QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + QStringLiteral("2J.csv")
                            << QStringLiteral("\\x9b2J.csv");
}

void TestCommandLine::passedOverNameShownVisibly() {
    if (!posix::Available)
        QSKIP(posix::NoControlCharactersInNames);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    QVERIFY(writeBytes(QDir(folder).filePath(name), protocolfiles::BankStatement));

    const Run run = runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"),
                                dir.filePath(QStringLiteral("prehled.csv"))});
    QCOMPARE(run.exitCode, 0);
    const QString line = QStringLiteral("protokol: vynechán soubor „%1“: není to protokol: první "
                                        "řádek nezačíná záhlavím tabulky „Den;U;T;…“.\n")
                             .arg(shown);
    QVERIFY2(run.err.contains(line), qPrintable(run.err));
    // The archive's two lines and this one, and no control character but
    // their line ends.
    QCOMPARE(run.err.count(u'\n'), 3);
    for (const QChar c : run.err)
        QVERIFY2(c == u'\n' || !(c < u' ' || (c >= QChar(0x7F) && c <= QChar(0x9F))),
                 qPrintable(run.err));
}

// A file passed over is named with the cause, as every reader names it.
void TestCommandLine::passedOverForItsCause_data() {
    QTest::addColumn<QByteArray>("bytes"); // "<link>", "<loop>": links, no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to nothing")
        << QByteArray("<link>")
        << QStringLiteral("je to odkaz na „<folder>/nikde.csv“, kde žádný soubor není.");
    QTest::newRow("a link loop") << QByteArray("<loop>")
                                 << QStringLiteral("je to odkaz, který vede v kruhu přes další "
                                                   "odkazy zpět na sebe (nebo přes příliš mnoho "
                                                   "odkazů za sebou).");
    QTest::newRow("an empty file") << QByteArray("") << QStringLiteral("soubor je prázdný.");
    QTest::newRow("UTF-8 with a byte that is none")
        << asUtf8(protocolfiles::bytes(protocolfiles::Protocol())) + "x\xe8\r\n"
        << QStringLiteral("soubor je uložen v kódování UTF-8, ale řádek 38 má bajt \\xe8, který "
                          "v UTF-8 nic neznamená: „x\\xe8“.");
}

void TestCommandLine::passedOverForItsCause() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("202308_042.csv"));
    if (bytes.startsWith('<')) {
        if (!posix::Available)
            QSKIP(posix::NoLinks);
        const QString other = QDir(folder).filePath(bytes == "<link>" ? QStringLiteral("nikde.csv")
                                                                      : QStringLiteral("smycka"));
        QVERIFY(QFile::link(other, path));
        if (bytes == "<loop>")
            QVERIFY(QFile::link(path, other));
    } else {
        QVERIFY(writeBytes(path, bytes));
    }
    reason.replace(QStringLiteral("<folder>"), QDir::toNativeSeparators(folder));
    const Run run = runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"),
                                dir.filePath(QStringLiteral("prehled.csv"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(
                 QStringLiteral("protokol: vynechán soubor „202308_042.csv“: %1\n").arg(reason)),
             qPrintable(run.err));
}

// A table of many rows is written in pieces: the file gets every byte the
// table on standard output has, and on a disk that fills up half-way the
// table there before stays as it was, with no piece of the new one beside it.
void TestCommandLine::largeTableWrittenWholeOrNotAtAll() {
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("archiv")));
    // 3,000 months of 25 stations: a table of about 190 KiB, several times
    // what is gathered for one write.
    protocolfiles::Protocol p;
    p.days[1] = "8;0;4;12;52;1;3;19;;2;2;;;3;1";
    for (int i = 0; i < 3000; ++i) {
        p.number = QByteArray::number(i % 25).rightJustified(3, '0');
        p.month = QByteArray::number(i / 25 % 12 + 1);
        p.year = QByteArray::number(1950 + i / 300);
        p.monthLength = QDate(p.year.toInt(), p.month.toInt(), 1).daysInMonth();
        const QString name = QStringLiteral("%1%2_%3.csv")
                                 .arg(QString::fromLatin1(p.year))
                                 .arg(p.month.toInt(), 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(p.number));
        QVERIFY(writeBytes(QDir(folder).filePath(name), protocolfiles::bytes(p)));
    }
    const Run shown = runProgram(
        {QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), QStringLiteral("-")});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.size() > 160 * 1024, QByteArray::number(shown.out.size()).constData());

    const QString output = dir.filePath(QStringLiteral("prehled.csv"));
    const Run written =
        runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), output});
    QCOMPARE(written.exitCode, 0);
    QCOMPARE(readBytes(output), shown.out);

    if (!posix::Available)
        QSKIP(posix::Missing);
    const QString small = dir.filePath(QStringLiteral("maly"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("maly")));
    // Room for the old table and less than half of the new one.
    if (const std::optional<QString> why = posix::mountSmallDisk(small, 96 * 1024))
        QSKIP(qPrintable(*why));
    struct Unmount {
        QString path;
        ~Unmount() { posix::unmountSmallDisk(path); }
    } unmount{small};
    const QString kept = QDir(small).filePath(QStringLiteral("prehled.csv"));
    QVERIFY(writeBytes(kept, "old"));
    const Run full =
        runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), kept});
    QCOMPARE(full.exitCode, 1);
    const QString failure = QStringLiteral("protokol: Soubor „%1“ nelze zapsat: ").arg(kept);
    QVERIFY2(full.err.startsWith(failure) && full.err.endsWith(u'\n') &&
                 full.err.size() > failure.size() + 1,
             qPrintable(full.err));
    QCOMPARE(readBytes(kept), QByteArray("old"));
    QCOMPARE(QDir(small).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("prehled.csv")});
}

// The help, the version and the table on standard output are the run's
// result: where they cannot be written (standard output on a full device),
// exit code 1 and one line that says why, in Czech.
void TestCommandLine::resultThatCannotBeWritten_data() {
    QTest::addColumn<QStringList>("arguments"); // "%1" is the archive
    QTest::addColumn<QString>("err");
    // "%1" here is the thing that could not be written, filled in by each row; the "%1" among the
    // arguments is another one, replaced in the test.
    const QString full = QStringLiteral(
        "protokol: %1 nelze zapsat na standardní výstup: Na zařízení není žádný volný úložný "
        "prostor.\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")}
                            << full.arg(QStringLiteral("nápovědu"));
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << full.arg(QStringLiteral("verzi"));
    // Standard error still works, and the folder is read before the table is written, so the
    // notices come first and the failure after them.
    QTest::newRow("the table") << QStringList{QStringLiteral("--prehled"), QStringLiteral("%1"),
                                              QStringLiteral("--csv"), QStringLiteral("-")}
                               << ArchivePassedOver + full.arg(QStringLiteral("tabulku"));
}

void TestCommandLine::resultThatCannotBeWritten() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo(full).isWritable())
        QSKIP("the system has no /dev/full to write to");
    TEMP_FOLDER(dir);
    QVERIFY(writeArchive(dir.path()));
    arguments.replaceInStrings(QStringLiteral("%1"), dir.path());
    const Run run = runProgram(arguments, full);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, 1);
}

// What stands at the output path before the run.
enum class Earlier {
    Protocol,
    Utf8Protocol,
    CrOnlyProtocol,
    LinkToProtocol,
    // A protocol too, but with the permission to read it taken away.
    Unreadable,
    Table,
    BankStatement,
    Empty,
    CaptionsCut
};
// Lets the enum be a column of test data: addColumn and QFETCH pass values through Qt's meta-type
// system.
Q_DECLARE_METATYPE(Earlier)

// A protocol at the output path, "--csv" given the name of one by a slip, is
// refused before the folder is read: one line, exit code 1, the file as it
// was. Any other file there is replaced by the table.
void TestCommandLine::overviewNeverReplacesAProtocol_data() {
    QTest::addColumn<QString>("output"); // in the test's directory
    QTest::addColumn<Earlier>("earlier");
    QTest::addColumn<QString>("refusal"); // empty: replaced; "%1" is the output path
    const QString isProtocol =
        QStringLiteral("protokol: soubor „%1“ je protokol, tabulka přehledu ho nenahradí.\n");
    // This file is already there, as writeArchive makes it; the program is asked to write over one
    // of its own inputs.
    QTest::newRow("a protocol of the folder")
        << QStringLiteral("archiv/202307_042.csv") << Earlier::Protocol << isProtocol;
    QTest::newRow("a protocol elsewhere")
        << QStringLiteral("202304_042.csv") << Earlier::Protocol << isProtocol;
    QTest::newRow("a protocol a spreadsheet saved as UTF-8")
        << QStringLiteral("202304_042.csv") << Earlier::Utf8Protocol << isProtocol;
    // No reader takes it, yet it is somebody's protocol all the same.
    QTest::newRow("a protocol with lines ended by CR alone")
        << QStringLiteral("202304_042.csv") << Earlier::CrOnlyProtocol << isProtocol;
    // The message names the link, as given on the command line, not the protocol behind it.
    QTest::newRow("a link to a protocol")
        << QStringLiteral("odkaz.csv") << Earlier::LinkToProtocol << isProtocol;
    // The closing "…" is a mark for the test and is not printed by the program: the system's
    // reason stands in its place.
    QTest::newRow("a file that cannot be read")
        << QStringLiteral("prehled.csv") << Earlier::Unreadable
        << QStringLiteral("protokol: soubor „%1“ nelze přečíst (…");
    QTest::newRow("an earlier table")
        << QStringLiteral("prehled.csv") << Earlier::Table << QString();
    // This one lies beside the archive; the "banka.csv" inside the folder stays and is still
    // passed over.
    QTest::newRow("a bank statement")
        << QStringLiteral("banka.csv") << Earlier::BankStatement << QString();
    QTest::newRow("an empty file") << QStringLiteral("prehled.csv") << Earlier::Empty << QString();
    QTest::newRow("the caption row cut short")
        << QStringLiteral("prehled.csv") << Earlier::CaptionsCut << QString();
}

void TestCommandLine::overviewNeverReplacesAProtocol() {
    QFETCH(QString, output);
    QFETCH(Earlier, earlier);
    QFETCH(QString, refusal);
    if (earlier == Earlier::Unreadable && posix::isRoot())
        QSKIP("root reads a file whatever its permission bits say");
#ifdef Q_OS_WIN
    if (earlier == Earlier::Unreadable)
        QSKIP(posix::NoPermissionBits);
    if (earlier == Earlier::LinkToProtocol)
        QSKIP(posix::NoLinks);
#endif
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString path = dir.filePath(output);
    protocolfiles::Protocol april;
    april.days[5] = "9;15;3;8;38;0;0;0;;1;2;;;2;1;opar";
    const QByteArray protocol = protocolfiles::bytes(april);
    switch (earlier) {
    case Earlier::Protocol:
        if (!QFileInfo::exists(path))
            QVERIFY(writeBytes(path, protocol));
        break;
    case Earlier::Utf8Protocol:
        QVERIFY(writeBytes(path, asUtf8(protocol, true)));
        break;
    case Earlier::CrOnlyProtocol:
        QVERIFY(writeBytes(path, QByteArray(protocol).replace("\r\n", "\r")));
        break;
    case Earlier::LinkToProtocol:
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("202304_042.csv")), protocol));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("202304_042.csv")), path));
        break;
    case Earlier::Unreadable:
        QVERIFY(writeBytes(path, protocol));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        break;
    case Earlier::Table:
        QVERIFY(writeBytes(path, ArchiveTable));
        break;
    case Earlier::BankStatement:
        QVERIFY(writeBytes(path, protocolfiles::BankStatement));
        break;
    case Earlier::Empty:
        QVERIFY(writeBytes(path, {}));
        break;
    case Earlier::CaptionsCut:
        QVERIFY(writeBytes(path, "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.\r\n1;8;30;2;\r\n"));
        break;
    }
    const QString target = QFileInfo(path).canonicalFilePath();
    const QByteArray before = earlier == Earlier::Unreadable ? protocol : readBytes(target);
    const QStringList entriesBefore = entries(dir.path()) + entries(folder);

    const Run run =
        runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), path});
    QCOMPARE(run.out, QByteArray());
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, ArchivePassedOver);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(path), ArchiveTable);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    refusal = refusal.arg(path);
    if (refusal.endsWith(u'…')) {
        refusal.chop(1);
        QVERIFY2(run.err.startsWith(refusal) && run.err.count(u'\n') == 1 &&
                     run.err.endsWith(QStringLiteral("tabulka přehledu ho nenahradí.\n")),
                 qPrintable(run.err));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    } else {
        QCOMPARE(run.err, refusal);
    }
    QCOMPARE(readBytes(target), before);
    QCOMPARE(QFileInfo(path).canonicalFilePath(), target);
    QCOMPARE(entries(dir.path()) + entries(folder), entriesBefore);
}

// A main function with no GUI application, so the test can itself run where there is no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
