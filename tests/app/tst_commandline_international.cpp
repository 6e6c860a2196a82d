// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's table with the international sunspot number, as a user asks
// for it on a console: its two columns, and a file of the number that cannot
// be read refusing the whole run.
#include "commandline.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The archive's days in the file's layout. June 2023 of station 117 has
// only the shaded day 31, which is no date and so has no international
// number; 30 June is not one of its days. July of 042 has days 3 (r 52)
// and 4 (r 64) against 130 and a provisional 100: isn = 230 / 2 = 115,
// k = 230 / 116.
const QByteArray Series = "2023;06;30;2023.493;   80;  6.0;  20;1\r\n"
                          "2023;07;03;2023.502;  130;  9.1;  25;1\r\n"
                          "2023;07;04;2023.505;  100;  8.7;  22;0\r\n";

const QByteArray ComparedTable =
    "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q,isn,k\n"
    "202306_117.csv,Hv\xc4\x9bzd\xc3\xa1rna,117,2023,6,1,1,1,11,0,0,0,,0,1,,,2,,\n"
    "202307_042.csv,\"\xc5\xbd\xc4\x8f\xc3\xa1r, pobo\xc4\x8dka\",042,2023,7,2,"
    "4.5,13,58,1,2.5,16.5,,2.5,2,,,3.5,115,1.9827586206896552\n";

} // namespace

class TestCommandLineInternational : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comparedTable_data();
    void comparedTable();
    void unreadableSeries_data();
    void unreadableSeries();
};

void TestCommandLineInternational::comparedTable_data() {
    // "%1" the archive, "%2" the file of the number, "%3" the output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toStandardOutput");
    const QString prehled = QStringLiteral("--prehled");
    const QString silso = QStringLiteral("--silso");
    const QString csv = QStringLiteral("--csv");
    const QString archive = QStringLiteral("%1");
    const QString series = QStringLiteral("%2");
    const QString output = QStringLiteral("%3");
    QTest::newRow("into a file") << QStringList{prehled, archive, silso, series, csv, output}
                                 << false;
    QTest::newRow("options in another order")
        << QStringList{silso, series, csv, output, prehled, archive} << false;
    QTest::newRow("onto standard output")
        << QStringList{prehled, archive, csv, QStringLiteral("-"), silso, series} << true;
    // A value may also follow its option after "=".
    QTest::newRow("values after =")
        << QStringList{prehled + u'=' + archive, silso + u'=' + series, csv + u'=' + output}
        << false;
    QTest::newRow("standard output after =")
        << QStringList{silso + u'=' + series, csv + QStringLiteral("=-"), prehled, archive} << true;
}

void TestCommandLineInternational::comparedTable() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, toStandardOutput);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString series = dir.filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
    QVERIFY(writeBytes(series, Series));
    const QString output = dir.filePath(QStringLiteral("prehled.csv"));
    QVERIFY(writeBytes(output, "old"));
    arguments.replaceInStrings(QStringLiteral("%1"), folder);
    arguments.replaceInStrings(QStringLiteral("%2"), series);
    arguments.replaceInStrings(QStringLiteral("%3"), output);

    const Run run = runProgram(arguments);
    QCOMPARE(run.err, ArchivePassedOver);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, toStandardOutput ? ComparedTable : QByteArray());
    QCOMPARE(readBytes(output), toStandardOutput ? QByteArray("old") : ComparedTable);

    // Without the option, the table it always was.
    const Run plain = runProgram(
        {QStringLiteral("--prehled"), folder, QStringLiteral("--csv"), QStringLiteral("-")});
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.out, ArchiveTable);
}

// One line naming the file and what is wrong, exit code 1, before the
// folder is read (none of its files is named) and with the output as it was:
// no file where there was none, the old table where there was one.
void TestCommandLineInternational::unreadableSeries_data() {
    QTest::addColumn<QByteArray>("bytes"); // null: a folder; "<none>": nothing there
    QTest::addColumn<bool>("outputThere");
    QTest::addColumn<QString>("err");
    const QString bad = QStringLiteral(
        "protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: řádek 2: „2023;07;32;2023.505;  100;  "
        "8.7;  22;0“ nemá platné datum.\n");
    const QByteArray badDate = "2023;07;03;2023.502;  130;  9.1;  25;1\n"
                               "2023;07;32;2023.505;  100;  8.7;  22;0\n";
    QTest::newRow("a bad line, no output before") << badDate << false << bad;
    QTest::newRow("a bad line, a table before") << badDate << true << bad;
    // The line's escape sequence is shown, never sent to the terminal, and a
    // NUL does not end the message.
    QTest::newRow("an escape sequence and a NUL in the bad line")
        << QByteArrayLiteral("2023;07;03;2023.502;  130;  9.1;  25;1\n"
                             "\x1b[2J2023;07;04\0;2023.505;  100;  8.7;  22;0\n")
        << false
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: řádek 2: "
                          "„\\x1b[2J2023;07;04\\x00;2023.505;  100;  8.7;  22;0“ nemá platné "
                          "datum.\n");
    // A file in Windows-1250 is quoted in it.
    QTest::newRow("a bad line in Windows-1250")
        << QByteArray("2023;07;03;2023.502;  130;  9.1;  25;1\n"
                      "\xc8"
                      "ervenec;07;04;2023.505;  100;  8.7;  22;0\n")
        << false
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: řádek 2: "
                          "„Červenec;07;04;2023.505;  100;  8.7;  22;0“ nemá platné datum.\n");
    QTest::newRow("a folder")
        << QByteArray() << true
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: je to složka.\n");
    QTest::newRow("nothing there")
        << QByteArray("<none>") << false
        << QStringLiteral(
               "protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: soubor neexistuje.\n");
    // A link is named for what it is.
    QTest::newRow("a link to nothing")
        << QByteArray("<link>") << false
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: je to odkaz na "
                          "„<dir>/nikde.csv“, kde žádný soubor není.\n");
    QTest::newRow("a link loop")
        << QByteArray("<loop>") << false
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: je to odkaz, který "
                          "vede v kruhu přes další odkazy zpět na sebe (nebo přes příliš mnoho "
                          "odkazů za sebou).\n");
    // Windows-1250 is quoted in Windows-1250, never with U+FFFD.
    QTest::newRow("a bad line with \"š\" in Windows-1250")
        << QByteArray("2023;07;03;2023.502;  130;  9.1;  25;1\n"
                      "2023;07;04;2023.505;  \x9a;  8.7;  22;0\n")
        << false
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: řádek 2: "
                          "„2023;07;04;2023.505;  š;  8.7;  22;0“ nemá v 5. poli denní číslo: celé "
                          "číslo od 0 do 1000, nebo -1.\n");
    QTest::newRow("an empty file")
        << QByteArray("") << true
        << QStringLiteral("protokol: Soubor „SN_d_tot_V2.0.csv“ nelze načíst: soubor je "
                          "prázdný.\n");
}

void TestCommandLineInternational::unreadableSeries() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, outputThere);
    QFETCH(QString, err);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    QVERIFY(writeArchive(folder));
    const QString series = dir.filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
    err.replace(QStringLiteral("<dir>"), QDir::toNativeSeparators(dir.path()));
    const bool links = bytes == "<link>" || bytes == "<loop>";
    if (bytes.isNull()) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("SN_d_tot_V2.0.csv")));
    } else if (links) {
        if (!posix::Available)
            QSKIP(posix::NoLinks);
        const QString other = dir.filePath(bytes == "<link>" ? QStringLiteral("nikde.csv")
                                                             : QStringLiteral("smycka"));
        QVERIFY(QFile::link(other, series));
        if (bytes == "<loop>")
            QVERIFY(QFile::link(series, other));
    } else if (bytes != "<none>") {
        QVERIFY(writeBytes(series, bytes));
    }
    const QString output = dir.filePath(QStringLiteral("prehled.csv"));
    if (outputThere)
        QVERIFY(writeBytes(output, ArchiveTable));

    for (const QString &target : {output, QStringLiteral("-")}) {
        const Run run = runProgram({QStringLiteral("--prehled"), folder, QStringLiteral("--silso"),
                                    series, QStringLiteral("--csv"), target});
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QFileInfo::exists(output), outputThere);
        if (outputThere)
            QCOMPARE(readBytes(output), ArchiveTable);
        // Nothing left beside the output either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 qsizetype(outputThere ? 1 : 0) +
                     (bytes.isNull() || bytes.startsWith('<') ? 0 : 1));
    }
}

QTEST_GUILESS_MAIN(TestCommandLineInternational)
#include "tst_commandline_international.moc"
