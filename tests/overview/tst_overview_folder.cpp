// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder of protocols: the files passed over and why, progress and
// cancelling, and a folder that is empty or cannot be read.
#include "overviewtest.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
#include "overview/overview.h"
#include "platform/textlines.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>

using protocolfiles::Protocol;

namespace {

// How an entry of the folder is made.
enum class Entry { File, Directory, NamedPipe, DanglingLink, LinkLoop, Unreadable };

} // namespace

// Each test fills a temporary folder, hands it to readOverview() and compares what comes back: the
// rows, the files passed over with their reasons, the count of files read and the cancelled flag.
// A slot whose name ends in _data supplies the table for the test of the same name, which Qt Test
// runs once per row; the columns fetched there must match those added here in name and type. A
// file that cannot be used costs one line in the passed-over list, while a folder that cannot be
// read is an error for the whole call.
class TestOverviewFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passedOver_data();
    void passedOver();
    void lineBound_data();
    void lineBound();
    void utf8ProtocolGivesItsRow_data();
    void utf8ProtocolGivesItsRow();
    void progressAndCancel_data();
    void progressAndCancel();
    void emptyFolder();
    void folderThatCannotBeRead_data();
    void folderThatCannotBeRead();
};

void TestOverviewFolder::passedOver_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const auto file = static_cast<int>(Entry::File);
    const QString notProtocol =
        QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");

    QTest::newRow("a directory") << static_cast<int>(Entry::Directory) << QByteArray()
                                 << QStringLiteral("je to složka.");
    QTest::newRow("a named pipe") << static_cast<int>(Entry::NamedPipe) << QByteArray()
                                  << QStringLiteral("není to obyčejný soubor.");
    QTest::newRow("a link to nothing")
        << static_cast<int>(Entry::DanglingLink) << QByteArray()
        << QStringLiteral("je to odkaz na „<dir>/gone.csv“, kde žádný soubor není.");
    QTest::newRow("a link loop") << static_cast<int>(Entry::LinkLoop) << QByteArray()
                                 << QStringLiteral("je to odkaz, který vede v kruhu přes další "
                                                   "odkazy zpět na sebe (nebo přes příliš mnoho "
                                                   "odkazů za sebou).");
    // The system's reason, in the C locale's words.
    QTest::newRow("no permission to read")
        << static_cast<int>(Entry::Unreadable) << protocolfiles::bytes(Protocol())
        << QStringLiteral("nelze ho otevřít: Permission denied.");
    QTest::newRow("an empty file") << file << QByteArray() << QStringLiteral("soubor je prázdný.");
    QTest::newRow("a bank statement") << file << protocolfiles::BankStatement << notProtocol;
    QTest::newRow("the caption row cut short")
        << file << QByteArray("Den;U;T;g;f;r;\r\n") << notProtocol;

    Protocol p;
    p.month = "13";
    QTest::newRow("month 13") << file << protocolfiles::bytes(p)
                              << QStringLiteral("měsíc „13“ není celé číslo od 1 do 12.");
    p.month = "duben";
    QTest::newRow("the month as a word")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("měsíc „duben“ není celé číslo od 1 do 12.");
    // What the file holds is quoted with its control characters shown.
    p.month = "\x1b[2J\x07";
    QTest::newRow("the month clearing the screen")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("měsíc „\\x1b[2J\\x07“ není celé číslo od 1 do 12.");
    p.month = "4";
    p.year = "2023a";
    QTest::newRow("the year no number")
        << file << protocolfiles::bytes(p) << QStringLiteral("rok „2023a“ není celé číslo.");

    // A cell "Suma" would refuse refuses the month here too.
    p.year = "2023";
    p.days[1] = "8;0;2,5";
    QTest::newRow("a decimal comma")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("den 1, sloupec „g“: „2,5“ není celé číslo.");
    p.days[1] = "8;0;1;1;1;1;1;1;1;2147483648";
    QTest::newRow("beyond 32 bits")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("den 1, sloupec „r Nor.“: „2147483648“ není celé číslo.");
    p.days[1] = "8;0;1";
    p.days[31] = "9;0;1;1;1;1;1;1;1;1;1;1;1;x";
    QTest::newRow("text in the shaded day row")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("den 31, sloupec „Q“: „x“ není celé číslo.");
    Protocol escaped;
    escaped.days[1] = "8;0;\x1b[2J";
    QTest::newRow("a cell clearing the screen")
        << file << protocolfiles::bytes(escaped)
        << QStringLiteral("den 1, sloupec „g“: „\\x1b[2J“ není celé číslo.");
    // "Suma" adds up one column after another: of two bad cells the one in
    // the earlier column is named, whatever its day.
    Protocol twoBad;
    twoBad.days[1] = "8;0;1;x";
    twoBad.days[5] = "8;0;y";
    QTest::newRow("two bad cells, the earlier column named")
        << file << protocolfiles::bytes(twoBad)
        << QStringLiteral("den 5, sloupec „g“: „y“ není celé číslo.");

    // Lines ended by CR alone make the whole file one line, whose month
    // would be nothing.
    QTest::newRow("lines ended by CR alone")
        << file << QByteArray(protocolfiles::bytes(Protocol())).replace("\r\n", "\r")
        << QStringLiteral("není to protokol: jeho řádky končí jen znakem CR (jako na starých "
                          "počítačích Mac), ne CR LF ani LF.");
    // Not UTF-8 throughout, though its caption row is UTF-8: the byte is
    // named, with its line.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << file << asUtf8(protocolfiles::bytes(Protocol())) + "\x9e"
        << QStringLiteral("soubor je uložen v kódování UTF-8, ale řádek 38 má bajt \\x9e, který v "
                          "UTF-8 nic neznamená: „\\x9e“.");

    QByteArray large = protocolfiles::bytes(Protocol());
    large.append(16 * 1024 * 1024 + 1 - large.size(), ';');
    QTest::newRow("larger than 16 MiB")
        << file << large
        << QStringLiteral("soubor je větší než 16 MiB; tak velké soubory program nečte.");
}

void TestOverviewFolder::passedOver() {
    QFETCH(int, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TEMP_FOLDER(dir);
    const QString name = QStringLiteral("202304_042.csv");
    const QString path = dir.filePath(name);
    reason.replace(QStringLiteral("<dir>"), QDir::toNativeSeparators(dir.path()));
    switch (static_cast<Entry>(entry)) {
    case Entry::File:
        QVERIFY(writeBytes(path, bytes));
        break;
    case Entry::Directory:
        QVERIFY(QDir(dir.path()).mkdir(name));
        break;
    case Entry::NamedPipe:
        if (!posix::Available)
            QSKIP(posix::Missing);
        QVERIFY(posix::makeNamedPipe(path));
        break;
    case Entry::DanglingLink:
        if (!posix::Available)
            QSKIP(posix::Missing);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.csv")), path));
        break;
    case Entry::LinkLoop:
        if (!posix::Available)
            QSKIP(posix::Missing);
        // A link to a link back to it, named so that it is not read itself.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("smycka")), path));
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("smycka"))));
        break;
    case Entry::Unreadable:
        if (!posix::Available)
            QSKIP(posix::Missing);
        if (posix::isRoot())
            QSKIP("permission bits do not stop root");
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        break;
    }
    const Overview overview = readOverview(dir.path());
    QCOMPARE(overview.filesRead, 1);
    QCOMPARE(rowFileNames(overview), QStringList());
    QCOMPARE(passedOverLines(overview), QStringList(name + QStringLiteral(": ") + reason));
    QCOMPARE(csvText(overview), CsvHeader);
}

// Files on both sides of the bound on a line's length: exactly at it the protocol gives its row,
// one byte more and the whole file is passed over. An empty reason marks the rows that are
// expected to succeed.
void TestOverviewFolder::lineBound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("station"); // of the row; empty when passed over
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("reason");
    const qsizetype bound = MaxLineBytes;
    // Splitting at LF leaves the CR at the end of each piece, and the 1 taken off removes it: the
    // bound is on the line without its ending. Lines are numbered from 1 as in the message, list
    // entries from 0.
    const auto lineLength = [](const Protocol &p, int line) {
        return protocolfiles::bytes(p).split('\n').at(line - 1).size() - 1; // its CR
    };
    const auto tooLong = [](int line) {
        return QStringLiteral("řádek %1 je delší než 32767 znaků, to není protokol.").arg(line);
    };

    // The station name on line 1, as long as the line may hold.
    Protocol station;
    station.station.clear();
    const qsizetype stationRoom = bound - lineLength(station, 1);
    station.station = QByteArray(stationRoom, 'x');
    QTest::newRow("station name at the bound")
        << protocolfiles::bytes(station) << QString(stationRoom, u'x') << 0 << QString();
    station.station += 'x';
    QTest::newRow("station name one over")
        << protocolfiles::bytes(station) << QString() << 0 << tooLong(1);

    // Day 5, observed, on line 7 with its remark as long as the line may hold.
    Protocol day;
    // These cells stop right before the remark, so whatever is appended becomes the remark and no
    // number is disturbed. The cells have to be in place before the room is measured, since they
    // take up part of the line.
    const QByteArray cells = "8;0;1;;;;;;;;;;;;;";
    day.days[5] = cells;
    const qsizetype remarkRoom = bound - lineLength(day, 7);
    day.days[5] = cells + QByteArray(remarkRoom, 'x');
    QTest::newRow("remark of day 5 at the bound")
        << protocolfiles::bytes(day) << QStringLiteral("Hvězdárna") << 1 << QString();
    day.days[5] += 'x';
    QTest::newRow("remark of day 5 one over")
        << protocolfiles::bytes(day) << QString() << 0 << tooLong(7);

    // A first line far over the bound: whether it is a protocol's is seen
    // at its start.
    QByteArray captionsThenSemicolons = protocolfiles::bytes(Protocol());
    captionsThenSemicolons.insert(captionsThenSemicolons.indexOf('\r'),
                                  QByteArray(8 * 1024 * 1024, ';'));
    QTest::newRow("caption row then 8 MiB of ;")
        << captionsThenSemicolons << QString() << 0 << tooLong(1);
    // This first line is over the bound as well, but the reason is that the file is no protocol:
    // the start of the line is judged before its length.
    QTest::newRow("a statement with a first line of 8 MiB")
        << QByteArray(8 * 1024 * 1024, 'x') + "\r\n" + protocolfiles::BankStatement << QString()
        << 0
        << QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");
}

void TestOverviewFolder::lineBound() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, station);
    QFETCH(int, days);
    QFETCH(QString, reason);
    TEMP_FOLDER(dir);
    const QString name = QStringLiteral("202304_042.csv");
    QVERIFY(writeBytes(dir.filePath(name), bytes));
    const Overview overview = readOverview(dir.path());
    QCOMPARE(overview.filesRead, 1);
    if (reason.isEmpty()) {
        QCOMPARE(passedOverLines(overview), QStringList());
        QCOMPARE(rowFileNames(overview), QStringList(name));
        QCOMPARE(overview.rows[0].stationName, station);
        QCOMPARE(overview.rows[0].days, days);
    } else {
        QCOMPARE(rowFileNames(overview), QStringList());
        QCOMPARE(passedOverLines(overview), QStringList(name + QStringLiteral(": ") + reason));
    }
}

void TestOverviewFolder::utf8ProtocolGivesItsRow_data() {
    QTest::addColumn<bool>("byteOrderMark");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("UTF-8 with a byte order mark") << true;
}

// A protocol a spreadsheet saved as UTF-8 gives the row of the same protocol
// in Windows-1250.
void TestOverviewFolder::utf8ProtocolGivesItsRow() {
    QFETCH(bool, byteOrderMark);
    Protocol p;
    p.station = "Lidov\xe1 hv\xeczd\xe1rna \x8e\xef\xe1rek";
    p.number = "\xc8"
               "42";
    p.days[1] = "8;30;2;5;25;1;2;12;;1;1;;;3;1;Z\xe1voj v oblaku";
    p.days[2] = "9;0;4;7;;;;;;;;;;;;\xfa\xbe"
                "asn\xe9";
    TEMP_FOLDER(windows1250);
    TEMP_FOLDER(utf8);
    const QString name = QStringLiteral("202304_Č42.csv");
    QVERIFY(writeBytes(windows1250.filePath(name), protocolfiles::bytes(p)));
    QVERIFY(writeBytes(utf8.filePath(name), asUtf8(protocolfiles::bytes(p), byteOrderMark)));

    const Overview expected = readOverview(windows1250.path());
    const Overview overview = readOverview(utf8.path());
    QCOMPARE(passedOverLines(overview), QStringList());
    QCOMPARE(rowFileNames(overview), QStringList(name));
    QCOMPARE(overview.rows[0].stationName, QStringLiteral("Lidová hvězdárna Žďárek"));
    QCOMPARE(overview.rows[0].stationNumber, QStringLiteral("Č42"));
    QCOMPARE(overview.rows[0].days, 2);
    QCOMPARE(overview.rows[0].means[0], std::optional<double>(3.0));
    QCOMPARE(csvText(overview), csvText(expected));
    QCOMPARE(rowFileNames(expected), QStringList(name));
}

void TestOverviewFolder::progressAndCancel_data() {
    // The number of files done when the cancel flag is set: -1 never, 0
    // before the first.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QStringList>("progress");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("cancelled");
    // The names sort by month, and the expected rows rely on it: a run stopped after one file must
    // hold January, so the files are read in the order of their names.
    const QStringList all = {QStringLiteral("202301_042.csv"), QStringLiteral("202302_042.csv"),
                             QStringLiteral("202303_042.csv")};
    const QStringList steps = {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")};
    QTest::newRow("never") << -1 << steps << all << false;
    QTest::newRow("before the first file") << 0 << QStringList() << QStringList() << true;
    // mid(0, 1) keeps the first entry: the progress is "1/3" alone, and the only row is January's.
    // What was read before the stop is kept.
    QTest::newRow("after the first file") << 1 << steps.mid(0, 1) << all.mid(0, 1) << true;
    QTest::newRow("after the second file") << 2 << steps.mid(0, 2) << all.mid(0, 2) << true;
    // Nothing was left to stop.
    QTest::newRow("after the last file") << 3 << steps << all << false;
}

void TestOverviewFolder::progressAndCancel() {
    QFETCH(int, cancelAt);
    QFETCH(QStringList, progress);
    QFETCH(QStringList, rows);
    QFETCH(bool, cancelled);
    TEMP_FOLDER(dir);
    for (int month = 1; month <= 3; ++month) {
        Protocol p;
        p.month = QByteArray::number(month);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("20230%1_042.csv").arg(month)),
                           protocolfiles::bytes(p)));
    }
    // Not counted among the files.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("readme.txt")), "x"));

    std::atomic<bool> cancel = cancelAt == 0;
    QStringList reported;
    const Overview overview = readOverview(
        dir.path(),
        [&](int done, int total) {
            reported << QStringLiteral("%1/%2").arg(done).arg(total);
            if (done == cancelAt)
                cancel = true;
        },
        &cancel);
    QCOMPARE(reported, progress);
    QCOMPARE(rowFileNames(overview), rows);
    QCOMPARE(overview.filesRead, static_cast<int>(rows.size()));
    QCOMPARE(overview.cancelled, cancelled);
}

void TestOverviewFolder::emptyFolder() {
    TEMP_FOLDER(dir);
    const Overview overview = readOverview(dir.path());
    QCOMPARE(overview.filesRead, 0);
    QCOMPARE(overview.rows.size(), std::size_t(0));
    QCOMPARE(overview.passedOver.size(), std::size_t(0));
    QCOMPARE(csvText(overview), CsvHeader);
}

void TestOverviewFolder::folderThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing")
                             << QStringLiteral("taková složka neexistuje.");
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("není to složka.");
    QTest::newRow("no permission to read")
        << QStringLiteral("unreadable") << QStringLiteral("chybí oprávnění ke čtení.");
}

void TestOverviewFolder::folderThatCannotBeRead() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TEMP_FOLDER(dir);
    const QString folder = dir.filePath(QStringLiteral("protokoly"));
    if (kind == QStringLiteral("file")) {
        QVERIFY(writeBytes(folder, protocolfiles::bytes(Protocol())));
    } else if (kind == QStringLiteral("unreadable")) {
        if (!posix::Available)
            QSKIP(posix::Missing);
        if (posix::isRoot())
            QSKIP("permission bits do not stop root");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("protokoly")));
        QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral("202301_042.csv")),
                           protocolfiles::bytes(Protocol())));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QString error = errorOf([&] { readOverview(folder); });
    if (kind == QStringLiteral("unreadable"))
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    QCOMPARE(error, QStringLiteral("Složku „%1“ nelze přečíst: %2")
                        .arg(QDir::toNativeSeparators(folder), reason));
}

// Supplies a main() without a GUI, so the tests need no display. The .moc file is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOverviewFolder)
#include "tst_overview_folder.moc"
