// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "overview/overview.h"
#include "platform/textlines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using protocolfiles::Protocol;

namespace {

// How an entry of the folder is made.
enum class Entry { File, Directory, NamedPipe, DanglingLink, Unreadable };

// The table comes back as UTF-8 bytes. Decoding them lets the tests compare against readable
// QString literals with Czech letters. csvQuoting() compares the raw bytes instead.
QString csvText(const Overview &overview) {
    return QString::fromUtf8(overviewCsv(overview));
}

// Joins name and reason as "x.csv: je to složka." and keeps the order of the list, so a comparison
// with the result checks the order of the passed over files as well as their reasons.
QStringList passedOverLines(const Overview &overview) {
    QStringList lines;
    for (const PassedOverFile &file : overview.passedOver)
        lines << file.fileName + QStringLiteral(": ") + file.reason;
    return lines;
}

// Keeps the order of the rows, which is what rowOrder() is about. The other tests use it to see
// which files gave a row at all.
QStringList rowFileNames(const Overview &overview) {
    QStringList names;
    for (const OverviewRow &row : overview.rows)
        names << row.fileName;
    return names;
}

// Six columns say which file and month a row is about and how many days were observed; the twelve
// after them are the means, in the order of OverviewRow::means, so g is means[0], F is means[6]
// and Q is means[11].
const QString CsvHeader =
    QStringLiteral("soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q\n");

// A station's month with the given g values, one a day from day 1 on, every
// day observed at 8 h and every other column empty.
Protocol gValues(const QList<QByteArray> &values) {
    // Month 1 with 31 day rows leaves room for at most 31 values. The first two cells are the hour
    // and minute, the third is g: the value "5" at index 1 becomes day 2 with "8;0;5".
    Protocol p;
    p.month = "1";
    p.monthLength = 31;
    // The list counts from 0 and the days from 1, hence the + 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        p.days[static_cast<int>(i) + 1] = "8;0;" + values[i];
    return p;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus "_data", so the two names must be changed together. A test with data runs
// once for each row. The tests that read a folder build their own temporary one, so none depends
// on what another left behind.
class TestOverview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallFolderAgainstMeansByHand();
    void rowOrder();
    void meansAtFullPrecision_data();
    void meansAtFullPrecision();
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
    void csvQuoting_data();
    void csvQuoting();
};

void TestOverview::smallFolderAgainstMeansByHand() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The bytes are Windows-1250, the encoding these protocol files are written in here; the
    // expected texts below are Unicode. The comma in the name also makes the table quote this
    // field.
    const QByteArray zdarek = "Lidov\xe1 hv\xeczd\xe1rna, \x8e\xef\xe1rek";

    // April: days 1, 5, 20 and the shaded day 31 observed. Day 2 has cells
    // but no hour, so neither it nor its "7,5" counts; "F" and "Obr." have no
    // cell on an observed day. The "Suma" rows hold what the click wrote.
    Protocol april;
    april.station = zdarek;
    // The cells run hour, minute, then g, f, r, gc, fc, rc, F, r Nor., r Sou., Oc, Obr. and Q,
    // with one more number and the remark after them. Each mean divides by the cells filled in on
    // observed days: g has (2+1+4+3)/4 = 2.5, while f has no cell on day 20 and gives (5+3+1)/3 =
    // 3.
    april.days[1] = "8;30;2;5;25;1;2;12;;1;1;0;;3;1;Z\xe1voj";
    april.days[2] = ";;7,5;7;77;7;7;7;7;7;7;7;7;7;;bez hodiny";
    april.days[5] = "9;5;1;3;13;0;0;0;;1;0;2;;2;2";
    april.days[20] = "10;15;4;;;;;;;;;;;5;1;jen g a Q";
    april.days[31] = "11;0;3;1;11;0;0;0;;0;1;;;4;3;st\xedn";
    // The averages stored in the file are rounded to one decimal, "16,3" for r. The row expected
    // below has 49/3 = 16.333333333333332, so the overview has to work from the day rows and not
    // copy this line.
    april.sums = ";;10;9;49;1;2;12;;2;2;2;;14;;N=4";
    april.averages = ";;2,5;3,0;16,3;0,3;0,7;4,0;;0,7;0,7;1,0;;3,5;;13,3%";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_042.csv")), protocolfiles::bytes(april)));
    // The same file under a name without the extension is not looked at.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202304_042.csv.bak")),
                       protocolfiles::bytes(april)));

    Protocol march;
    // The literal is cut in two because a \x escape takes in all hex digits that follow:
    // "\xf8ejov" in one piece would read "f8e" as a single escape.
    march.station = "Ond\xf8"
                    "ejov";
    march.number = "117";
    march.month = "3";
    march.monthLength = 31;
    // Both days fill all twelve columns, so each mean is half a sum: r is (30+11)/2 = 20.5 and Q
    // is (2+1)/2 = 1.5. A zero cell counts as a value, unlike an empty one: gc is (1+0)/2 = 0.5.
    march.days[15] = "7;45;3;4;30;1;1;10;2;2;1;1;1;2;1";
    march.days[31] = "12;0;1;1;11;0;0;0;0;0;1;0;0;1;1";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202303_117.csv")), protocolfiles::bytes(march)));

    // No day observed; the month written "04". Station 7 comes before 042.
    Protocol unobserved;
    // The row is still written, with 0 days and twelve empty means, because a mean over no values
    // is nothing and not 0. The month "04" comes out as the number 4.
    unobserved.number = "7";
    unobserved.month = "04";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_7.csv")), protocolfiles::bytes(unobserved)));

    Protocol december;
    december.station = zdarek;
    december.month = "12";
    december.year = "2019";
    december.monthLength = 31;
    // With one observed day the means are that day's own cells. The three empty ones, F, Oc and
    // Obr., stay empty in the row, while the zeros are printed as 0.
    december.days[24] = "9;0;1;2;12;0;0;0;;0;1;;;2;1";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("201912_042.csv")), protocolfiles::bytes(december)));

    Protocol badCell;
    badCell.month = "5";
    badCell.monthLength = 31;
    // The decimal comma makes g unreadable as a whole number, and one such cell costs the file its
    // row: no partial means are given.
    badCell.days[3] = "8;0;2,5";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202305_042.csv")), protocolfiles::bytes(badCell)));
    Protocol badMonth;
    badMonth.month = "13";
    // The extension is in capitals. The file is still expected among those passed over, so the
    // match on ".csv" must ignore case.
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202313_042.CSV")), protocolfiles::bytes(badMonth)));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("vypis.csv")), protocolfiles::BankStatement));
    // A folder with a matching name counts as a file looked at and gets its own reason, rather
    // than being left out silently.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.csv")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("poznamky.txt")), "8;30;2;\r\n"));

    const Overview overview = readOverview(dir.path());
    // Counts the entries taken up, whether they gave a row or not: four rows and four passed over.
    // The ".bak" and ".txt" files do not enter into it.
    QCOMPARE(overview.filesRead, 8);
    QCOMPARE(overview.cancelled, false);
    QCOMPARE(csvText(overview),
             CsvHeader +
                 QStringLiteral("201912_042.csv,\"Lidová hvězdárna, Žďárek\",042,2019,12,1,"
                                "1,2,12,0,0,0,,0,1,,,2\n"
                                "202303_117.csv,Ondřejov,117,2023,3,2,"
                                "2,2.5,20.5,0.5,0.5,5,1,1,1,0.5,0.5,1.5\n"
                                "202304_7.csv,Hvězdárna,7,2023,4,0,,,,,,,,,,,,\n"
                                "202304_042.csv,\"Lidová hvězdárna, Žďárek\",042,2023,4,4,"
                                "2.5,3,16.333333333333332,0.3333333333333333,0.6666666666666666,4,,"
                                "0.6666666666666666,0.6666666666666666,1,,3.5\n"));
    QCOMPARE(passedOverLines(overview),
             QStringList({
                 QStringLiteral("202305_042.csv: den 3, sloupec „g“: „2,5“ není celé číslo."),
                 QStringLiteral("202313_042.CSV: měsíc „13“ není celé číslo od 1 do 12."),
                 QStringLiteral("vypis.csv: není to protokol: první řádek nezačíná záhlavím "
                                "tabulky „Den;U;T;…“."),
                 QStringLiteral("x.csv: je to složka."),
             }));

    // The values as the window gets them, beside their text in the table.
    const OverviewRow &row = overview.rows.back();
    // The last row is April's, by the order of month and then station number. Its F had no cell on
    // an observed day, so means[6] holds no value, which is distinct from a mean of 0.
    QCOMPARE(row.stationName, QStringLiteral("Lidová hvězdárna, Žďárek"));
    QCOMPARE(row.stationNumber, QStringLiteral("042"));
    QCOMPARE(row.days, 4);
    QCOMPARE(row.means[0], std::optional<double>(2.5));
    QCOMPARE(row.means[6], std::optional<double>());
}

// Year and month as numbers, then the station number: digits alone by their
// value and before any other text, equal values by their text; last the file
// name.
void TestOverview::rowOrder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    struct File {
        const char *name;
        QByteArray year;
        QByteArray month;
        QByteArray number;
    };
    // The names are given so that sorting by name alone would fail. Year "999" must come before
    // "2022" and month "10" after "2", which comparing them as text would reverse. In January 2023
    // the numbers run 7, 7, 042, 42, 1234, then the empty one and the one with a letter; the two
    // sevens, c and h, are told apart by file name.
    const File files[] = {
        {"a.csv", "2023", "1", "42"},     {"b.csv", "2023", "1", "042"},
        {"c.csv", "2023", "1", "7"},      {"d.csv", "2023", "1", "1234"},
        {"e.csv", "2023", "1", "\xc8-1"}, {"f.csv", "2022", "12", "999"},
        {"g.csv", "2023", "2", "001"},    {"h.csv", "2023", "1", "7"},
        {"i.csv", "2023", "1", ""},       {"j.csv", "999", "10", "5"},
        {"k.csv", "2023", "10", "5"},
    };
    for (const File &f : files) {
        Protocol p;
        p.year = f.year;
        p.month = f.month;
        p.number = f.number;
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(f.name)), protocolfiles::bytes(p)));
    }
    const Overview overview = readOverview(dir.path());
    // Checked first, so that a file refused for its year or its empty station number shows up as
    // that and not as a puzzling gap in the order.
    QCOMPARE(overview.passedOver.size(), std::size_t(0));
    QCOMPARE(rowFileNames(overview), QStringList({
                                         QStringLiteral("j.csv"),
                                         QStringLiteral("f.csv"),
                                         QStringLiteral("c.csv"),
                                         QStringLiteral("h.csv"),
                                         QStringLiteral("b.csv"),
                                         QStringLiteral("a.csv"),
                                         QStringLiteral("d.csv"),
                                         QStringLiteral("i.csv"),
                                         QStringLiteral("e.csv"),
                                         QStringLiteral("g.csv"),
                                         QStringLiteral("k.csv"),
                                     }));
}

// Each expected text is the shortest decimal that reads back as the same double, so 1/3 has
// sixteen digits and a whole mean has no decimal point.
void TestOverview::meansAtFullPrecision_data() {
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QString>("mean");
    QTest::newRow("a third") << QList<QByteArray>{"1", "0", "0"}
                             << QStringLiteral("0.3333333333333333");
    QTest::newRow("eleven thirds")
        << QList<QByteArray>{"2", "5", "4"} << QStringLiteral("3.6666666666666665");
    QTest::newRow("a whole mean") << QList<QByteArray>{"3", "5"} << QStringLiteral("4");
    QTest::newRow("zero") << QList<QByteArray>{"0", "0"} << QStringLiteral("0");
    // A general number format kept to its shortest form may turn to 1e+05 here, which the table
    // must not contain.
    QTest::newRow("no exponent") << QList<QByteArray>{"100000"} << QStringLiteral("100000");
    QTest::newRow("negative") << QList<QByteArray>{"-1", "-2"} << QStringLiteral("-1.5");
    // Blanks before, signs and "$" or "0x" as every grid value is read.
    QTest::newRow("as the summation reads numbers")
        << QList<QByteArray>{"$10", " 0x10", "+2"} << QStringLiteral("11.333333333333334");
    // The first two values already add up to 4294967294, past what 32 bits can hold with a sign,
    // so the running sum needs a wider type. The total is 2147483646, and a third of it is
    // 715827882 exactly.
    QTest::newRow("the extremes of 32 bits")
        << QList<QByteArray>{"2147483647", "2147483647", "-2147483648"}
        << QStringLiteral("715827882");
    // The largest sum a month can reach upwards: 31 times 2147483647 is 66571993057, and its mean
    // must come back as the value itself without loss.
    QTest::newRow("31 days of the largest value")
        << QList<QByteArray>(31, "2147483647") << QStringLiteral("2147483647");
    QTest::newRow("sevenths") << QList<QByteArray>{"1", "2", "3", "4", "5", "2", "1"}
                              << QStringLiteral("2.5714285714285716");
}

void TestOverview::meansAtFullPrecision() {
    QFETCH(QList<QByteArray>, values);
    QFETCH(QString, mean);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202301_042.csv")),
                       protocolfiles::bytes(gValues(values))));
    const Overview overview = readOverview(dir.path());
    // The day count equals the number of values because gValues() makes one observed day for each.
    // The commas after the mean stand for the eleven columns without a cell.
    QCOMPARE(csvText(overview), CsvHeader + QStringLiteral("202301_042.csv,Hvězdárna,042,2023,1,%1,"
                                                           "%2,,,,,,,,,,,\n")
                                                .arg(values.size())
                                                .arg(mean));
}

// The kind of entry travels as an int and is cast back to Entry in passedOver(). The bytes matter
// for the kinds that write a file, File and Unreadable; the others leave them empty.
void TestOverview::passedOver_data() {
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
        << QStringLiteral("soubor neexistuje, nebo je to odkaz, který nikam nevede.");
    // The system's reason, in the C locale's words.
    QTest::newRow("no permission to read")
        << static_cast<int>(Entry::Unreadable) << protocolfiles::bytes(Protocol())
        << QStringLiteral("nelze ho otevřít: Permission denied.");
    QTest::newRow("an empty file") << file << QByteArray() << notProtocol;
    QTest::newRow("a bank statement") << file << protocolfiles::BankStatement << notProtocol;
    // This begins with "Den;U;T;" and is refused all the same: the start of the first line must
    // match further than the part the message quotes.
    QTest::newRow("the caption row cut short")
        << file << QByteArray("Den;U;T;g;f;r;\r\n") << notProtocol;

    // One protocol is changed from row to row. Its bytes are made when the row is added, so later
    // changes do not reach earlier rows, but each fault must be put right before the next is
    // introduced. Otherwise the reason given could be that of the old fault.
    Protocol p;
    p.month = "13";
    QTest::newRow("month 13") << file << protocolfiles::bytes(p)
                              << QStringLiteral("měsíc „13“ není celé číslo od 1 do 12.");
    p.month = "duben";
    QTest::newRow("the month as a word")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("měsíc „duben“ není celé číslo od 1 do 12.");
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
    // The tenth cell, r Nor., is one above 2147483647, the largest 32-bit value. The cells before
    // it are valid so that the reason can name no other column.
    p.days[1] = "8;0;1;1;1;1;1;1;1;2147483648";
    QTest::newRow("beyond 32 bits")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("den 1, sloupec „r Nor.“: „2147483648“ není celé číslo.");
    p.days[1] = "8;0;1";
    // April has no day 31, yet the row is read when it carries an hour, so a bad cell there
    // refuses the month as on a real day. Day 1 was made valid again just above.
    p.days[31] = "9;0;1;1;1;1;1;1;1;1;1;1;1;x";
    QTest::newRow("text in the shaded day row")
        << file << protocolfiles::bytes(p)
        << QStringLiteral("den 31, sloupec „Q“: „x“ není celé číslo.");
    // "Suma" adds up one column after another: of two bad cells the one in
    // the earlier column is named, whatever its day.
    Protocol twoBad;
    // Day 1 is bad in f and day 5 in g. Going day by day would name day 1; going column by column
    // reaches g first and names day 5.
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
    // Not UTF-8 throughout, so read as Windows-1250, in which the caption
    // row's letters are two each.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << file << asUtf8(protocolfiles::bytes(Protocol())) + "\x9e" << notProtocol;

    QByteArray large = protocolfiles::bytes(Protocol());
    // Pads to 16777217 bytes, one more than 16 MiB. The file still starts as a valid protocol, so
    // the size alone decides.
    large.append(16 * 1024 * 1024 + 1 - large.size(), ';');
    QTest::newRow("larger than 16 MiB")
        << file << large
        << QStringLiteral("soubor je větší než 16 MiB; tak velké soubory program nečte.");
}

// Puts one entry under a name that would otherwise qualify and expects a single reason, no row and
// a table of just the header line. QSKIP leaves the function, so a kind the platform cannot make
// ends the test before anything is read.
void TestOverview::passedOver() {
    QFETCH(int, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("202304_042.csv");
    const QString path = dir.filePath(name);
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
        // The target "gone.csv" is never created, so the link exists in the folder while opening
        // it finds nothing.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.csv")), path));
        break;
    case Entry::Unreadable:
        if (!posix::Available)
            QSKIP(posix::Missing);
        // Root may open a file whatever its permission bits say, so the expected refusal would not
        // come.
        if (posix::isRoot())
            QSKIP("permission bits do not stop root");
        QVERIFY(writeBytes(path, bytes));
        // Takes away reading and leaves writing. The temporary folder can still be removed
        // afterwards, since deleting a file depends on the rights of its folder and not on its
        // own.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        break;
    }
    const Overview overview = readOverview(dir.path());
    // A file passed over is counted too.
    QCOMPARE(overview.filesRead, 1);
    QCOMPARE(rowFileNames(overview), QStringList());
    QCOMPARE(passedOverLines(overview), QStringList(name + QStringLiteral(": ") + reason));
    QCOMPARE(csvText(overview), CsvHeader);
}

void TestOverview::lineBound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("station"); // of the row; empty when passed over
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("reason");
    // The lengths are built from the constant, while the message in tooLong spells out 32767. A
    // change of the bound therefore needs a look at both.
    const qsizetype bound = MaxLineBytes;
    // Gives the length in bytes without the line end. Lines count from 1 as in the messages.
    // Splitting at LF leaves the CR on the piece, hence the - 1.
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
    // One byte more and the whole file is refused instead of the name being cut.
    station.station += 'x';
    QTest::newRow("station name one over")
        << protocolfiles::bytes(station) << QString() << 0 << tooLong(1);

    // Day 5, observed, on line 7 with its remark as long as the line may hold.
    Protocol day;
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
    // This first line is also too long, but it does not begin as a protocol's, and that reason
    // comes first. A reader that checked the length before the start would report the wrong one.
    QTest::newRow("a statement with a first line of 8 MiB")
        << QByteArray(8 * 1024 * 1024, 'x') + "\r\n" + protocolfiles::BankStatement << QString()
        << 0
        << QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");
}

// An empty reason in the data means the file must give a row; otherwise it must give that reason
// and no row. Both lists are checked in either case, so a file cannot end up in both.
void TestOverview::lineBound() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, station);
    QFETCH(int, days);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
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

void TestOverview::utf8ProtocolGivesItsRow_data() {
    QTest::addColumn<bool>("byteOrderMark");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("UTF-8 with a byte order mark") << true;
}

// A protocol a spreadsheet saved as UTF-8 gives the row of the same protocol
// in Windows-1250.
void TestOverview::utf8ProtocolGivesItsRow() {
    QFETCH(bool, byteOrderMark);
    Protocol p;
    p.station = "Lidov\xe1 hv\xeczd\xe1rna \x8e\xef\xe1rek";
    // Cut in two because the digits after \xc8 would count as part of the escape. The same holds
    // for the "a" after \xbe in the remark of day 2.
    p.number = "\xc8"
               "42";
    p.days[1] = "8;30;2;5;25;1;2;12;;1;1;;;3;1;Z\xe1voj v oblaku";
    p.days[2] = "9;0;4;7;;;;;;;;;;;;\xfa\xbe"
                "asn\xe9";
    // Two folders let both files have the same name. The name is a column of the table, so the two
    // tables could not be equal otherwise.
    QTemporaryDir windows1250;
    QTemporaryDir utf8;
    QVERIFY(windows1250.isValid() && utf8.isValid());
    const QString name = QStringLiteral("202304_Č42.csv");
    QVERIFY(writeBytes(windows1250.filePath(name), protocolfiles::bytes(p)));
    QVERIFY(writeBytes(utf8.filePath(name), asUtf8(protocolfiles::bytes(p), byteOrderMark)));

    const Overview expected = readOverview(windows1250.path());
    const Overview overview = readOverview(utf8.path());
    // The UTF-8 result is checked against fixed values first, since two overviews that both lacked
    // the row would also agree with each other. The mean of g is (2+4)/2 = 3.
    QCOMPARE(passedOverLines(overview), QStringList());
    QCOMPARE(rowFileNames(overview), QStringList(name));
    QCOMPARE(overview.rows[0].stationName, QStringLiteral("Lidová hvězdárna Žďárek"));
    QCOMPARE(overview.rows[0].stationNumber, QStringLiteral("Č42"));
    QCOMPARE(overview.rows[0].days, 2);
    QCOMPARE(overview.rows[0].means[0], std::optional<double>(3.0));
    QCOMPARE(csvText(overview), csvText(expected));
    QCOMPARE(rowFileNames(expected), QStringList(name));
}

void TestOverview::progressAndCancel_data() {
    // The number of files done when the cancel flag is set: -1 never, 0
    // before the first.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QStringList>("progress");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("cancelled");
    const QStringList all = {QStringLiteral("202301_042.csv"), QStringLiteral("202302_042.csv"),
                             QStringLiteral("202303_042.csv")};
    const QStringList steps = {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")};
    QTest::newRow("never") << -1 << steps << all << false;
    QTest::newRow("before the first file") << 0 << QStringList() << QStringList() << true;
    QTest::newRow("after the first file") << 1 << steps.mid(0, 1) << all.mid(0, 1) << true;
    QTest::newRow("after the second file") << 2 << steps.mid(0, 2) << all.mid(0, 2) << true;
    // Nothing was left to stop.
    QTest::newRow("after the last file") << 3 << steps << all << false;
}

void TestOverview::progressAndCancel() {
    QFETCH(int, cancelAt);
    QFETCH(QStringList, progress);
    QFETCH(QStringList, rows);
    QFETCH(bool, cancelled);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The months make the order of the rows the order of the files, so the first n names are the
    // rows expected after stopping at n.
    for (int month = 1; month <= 3; ++month) {
        Protocol p;
        p.month = QByteArray::number(month);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("20230%1_042.csv").arg(month)),
                           protocolfiles::bytes(p)));
    }
    // Not counted among the files.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("readme.txt")), "x"));

    // Set before the call when cancelAt is 0, because the progress function first runs after a
    // file is done and could not stop the first one. With -1 no count ever matches and the flag
    // stays false.
    std::atomic<bool> cancel = cancelAt == 0;
    QStringList reported;
    // The progress function gets the number of files done, starting at 1, and the total. The list
    // it fills has no lock, so the test relies on the calls coming one after another and ending
    // before readOverview() returns.
    const Overview overview = readOverview(
        dir.path(),
        [&](int done, int total) {
            reported << QStringLiteral("%1/%2").arg(done).arg(total);
            if (done == cancelAt)
                cancel = true;
        },
        &cancel);
    QCOMPARE(reported, progress);
    // The rows of the files done before the stop are kept, not thrown away.
    QCOMPARE(rowFileNames(overview), rows);
    // After a stop this is the number of files done and not the total: 1 when stopped after the
    // first of three.
    QCOMPARE(overview.filesRead, static_cast<int>(rows.size()));
    QCOMPARE(overview.cancelled, cancelled);
}

// A folder with nothing in it is a valid result and not an error, unlike the folders in
// folderThatCannotBeRead().
void TestOverview::emptyFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Overview overview = readOverview(dir.path());
    QCOMPARE(overview.filesRead, 0);
    QCOMPARE(overview.rows.size(), std::size_t(0));
    QCOMPARE(overview.passedOver.size(), std::size_t(0));
    QCOMPARE(csvText(overview), CsvHeader);
}

void TestOverview::folderThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing")
                             << QStringLiteral("taková složka neexistuje.");
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("není to složka.");
    QTest::newRow("no permission to read")
        << QStringLiteral("unreadable") << QStringLiteral("chybí oprávnění ke čtení.");
}

// A folder that cannot be listed is an error for the whole call, where a single bad file is merely
// passed over. The kind "missing" has no branch because its folder is simply not created.
void TestOverview::folderThatCannotBeRead() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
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
        // Without the read right the folder can be entered but not listed, so the protocol inside
        // cannot be found.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // The error is caught as text here so that the function goes on and the rights can be given
    // back below.
    const QString error = errorOf([&] { readOverview(folder); });
    // This has to come before the comparison, which leaves the function when it fails. The
    // temporary folder must be able to list this one to delete it.
    if (kind == QStringLiteral("unreadable"))
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    // Passing both texts to one arg() call fills them in together, so a "%2" that happened to be
    // in the path would not be replaced.
    QCOMPARE(error, QStringLiteral("Složku „%1“ nelze přečíst: %2")
                        .arg(QDir::toNativeSeparators(folder), reason));
}

// Texts with a comma, a quote or a line break are quoted, quotes doubled;
// everything is UTF-8.
void TestOverview::csvQuoting_data() {
    // The line column holds the first two fields and the comma after them; csvQuoting() adds the
    // rest, which is the same for each row.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QByteArray>("line");
    const QString name = QStringLiteral("202304_042.csv");
    QTest::newRow("Czech letters") << name << QStringLiteral("Žďár")
                                   << QByteArray("202304_042.csv,\xc5\xbd\xc4\x8f\xc3\xa1r,");
    // A semicolon separates the cells of the protocols but not those of this table, so it needs no
    // quotes.
    QTest::newRow("a semicolon") << name << QStringLiteral("a;b")
                                 << QByteArray("202304_042.csv,a;b,");
    QTest::newRow("a comma") << name << QStringLiteral("Ondřejov, pobočka")
                             << QByteArray("202304_042.csv,\"Ond\xc5\x99"
                                           "ejov, pobo\xc4\x8d"
                                           "ka\",");
    // The inner quotes are doubled and the field is wrapped in another pair, so the text ends in
    // three: two for the quote after "kopci" and one closing the field.
    QTest::newRow("quotes") << name << QStringLiteral("Hvězdárna \"Na kopci\"")
                            << QByteArray("202304_042.csv,\"Hv\xc4\x9bzd\xc3\xa1rna \"\"Na "
                                          "kopci\"\"\",");
    QTest::newRow("a carriage return")
        << name << QStringLiteral("a\rb") << QByteArray("202304_042.csv,\"a\rb\",");
    QTest::newRow("a line feed") << name << QStringLiteral("a\nb")
                                 << QByteArray("202304_042.csv,\"a\nb\",");
    QTest::newRow("a comma in the file name")
        << QStringLiteral("kopie, 202304_042.csv") << QStringLiteral("Ondřejov")
        << QByteArray("\"kopie, 202304_042.csv\",Ond\xc5\x99"
                      "ejov,");
    // Empty texts are left bare, not written as a pair of quotes.
    QTest::newRow("empty") << QString() << QString() << QByteArray(",,");
}

// Fills in the overview by hand, so names no file system would have to accept can be tried, such
// as the empty one. The raw bytes are compared, which checks the encoding itself.
void TestOverview::csvQuoting() {
    QFETCH(QString, fileName);
    QFETCH(QString, station);
    QFETCH(QByteArray, line);
    Overview overview;
    OverviewRow row;
    row.fileName = fileName;
    row.stationName = station;
    row.stationNumber = QStringLiteral("042");
    row.year = 2023;
    row.month = 4;
    row.days = 2;
    // Sets the last mean alone, so the eleven before it must appear as empty fields and the value
    // must land in column Q. 1.25 is exact in binary and prints without extra digits.
    row.means[11] = 1.25;
    overview.rows.push_back(row);
    QCOMPARE(overviewCsv(overview),
             CsvHeader.toUtf8() + line + QByteArray("042,2023,4,2,,,,,,,,,,,,1.25\n"));
}

// Runs the slots with a QCoreApplication, so no display is needed. The .moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOverview)
#include "tst_overview.moc"
