// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's table: its rows and means against sums by hand, their
// order, and the table as CSV.
#include "overviewtest.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
#include "overview/overview.h"
#include "overview/overviewtable.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/rowchecks.h"
#include "storage/protocollayout.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>

using protocolfiles::Protocol;

namespace {

// A station's month with the given g values, one a day from day 1 on, every
// day observed at 8 h and every other column empty.
Protocol gValues(const QList<QByteArray> &values) {
    // January is chosen for its 31 days, which leaves room for a value on each day up to the
    // longest list used, 31 values. Month and month length are separate fields and are set
    // together.
    Protocol p;
    p.month = "1";
    p.monthLength = 31;
    // List positions start at 0 and days at 1: the values 1, 0, 0 become "8;0;1" on day 1 and
    // "8;0;0" on days 2 and 3. The "8;0;" fills U and T, which makes the day an observed one.
    for (qsizetype i = 0; i < values.size(); ++i)
        p.days[static_cast<int>(i) + 1] = "8;0;" + values[i];
    return p;
}

} // namespace

class TestOverviewTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallFolderAgainstMeansByHand();
    void rowOrder();
    void meansAtFullPrecision_data();
    void meansAtFullPrecision();
    void csvQuoting_data();
    void csvQuoting();
    void impossibleDaysCountedAsTheGridMarks();
};

void TestOverviewTable::smallFolderAgainstMeansByHand() {
    TEMP_FOLDER(dir);
    const QByteArray zdarek = "Lidov\xe1 hv\xeczd\xe1rna, \x8e\xef\xe1rek";

    // April: days 1, 5, 20 and the shaded day 31 observed. Day 2 has cells
    // but no hour, so neither it nor its "7,5" counts; "F" and "Obr." have no
    // cell on an observed day. The "Suma" rows hold what the click wrote.
    Protocol april;
    april.station = zdarek;
    april.days[1] = "8;30;2;5;25;1;2;12;;1;1;0;;3;1;Z\xe1voj";
    april.days[2] = ";;7,5;7;77;7;7;7;7;7;7;7;7;7;;bez hodiny";
    april.days[5] = "9;5;1;3;13;0;0;0;;1;0;2;;2;2";
    april.days[20] = "10;15;4;;;;;;;;;;;5;1;jen g a Q";
    april.days[31] = "11;0;3;1;11;0;0;0;;0;1;;;4;3;st\xedn";
    april.sums = ";;10;9;49;1;2;12;;2;2;2;;14;;N=4";
    april.averages = ";;2,5;3,0;16,3;0,3;0,7;4,0;;0,7;0,7;1,0;;3,5;;13,3%";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_042.csv")), protocolfiles::bytes(april)));
    // The same file under a name without the extension is not looked at.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202304_042.csv.bak")),
                       protocolfiles::bytes(april)));

    Protocol march;
    march.station = "Ond\xf8"
                    "ejov";
    march.number = "117";
    march.month = "3";
    march.monthLength = 31;
    march.days[15] = "7;45;3;4;30;1;1;10;2;2;1;1;1;2;1";
    march.days[31] = "12;0;1;1;11;0;0;0;0;0;1;0;0;1;1";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202303_117.csv")), protocolfiles::bytes(march)));

    // No day observed; the month written "04". Station 7 comes before 042.
    Protocol unobserved;
    unobserved.number = "7";
    unobserved.month = "04";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_7.csv")), protocolfiles::bytes(unobserved)));

    Protocol december;
    december.station = zdarek;
    december.month = "12";
    december.year = "2019";
    december.monthLength = 31;
    december.days[24] = "9;0;1;2;12;0;0;0;;0;1;;;2;1";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("201912_042.csv")), protocolfiles::bytes(december)));

    Protocol badCell;
    badCell.month = "5";
    badCell.monthLength = 31;
    badCell.days[3] = "8;0;2,5";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202305_042.csv")), protocolfiles::bytes(badCell)));
    Protocol badMonth;
    badMonth.month = "13";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202313_042.CSV")), protocolfiles::bytes(badMonth)));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("vypis.csv")), protocolfiles::BankStatement));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.csv")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("poznamky.txt")), "8;30;2;\r\n"));

    const Overview overview = readOverview(dir.path());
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
    QCOMPARE(row.stationName, QStringLiteral("Lidová hvězdárna, Žďárek"));
    QCOMPARE(row.stationNumber, QStringLiteral("042"));
    QCOMPARE(row.days, 4);
    QCOMPARE(row.means[0], std::optional<double>(2.5));
    QCOMPARE(row.means[6], std::optional<double>());
}

// Year and month as numbers, then the station number: digits alone by their
// value and before any other text, equal values by their text; last the file
// name.
void TestOverviewTable::rowOrder() {
    TEMP_FOLDER(dir);
    struct File {
        const char *name;
        QByteArray year;
        QByteArray month;
        QByteArray number;
    };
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

// Each row lists the values of "g" and the mean as the CSV must write it: with the digits needed
// to get the same double back, no trailing ".0" and no exponent.
void TestOverviewTable::meansAtFullPrecision_data() {
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QString>("mean");
    QTest::newRow("a third") << QList<QByteArray>{"1", "0", "0"}
                             << QStringLiteral("0.3333333333333333");
    QTest::newRow("eleven thirds")
        << QList<QByteArray>{"2", "5", "4"} << QStringLiteral("3.6666666666666665");
    QTest::newRow("a whole mean") << QList<QByteArray>{"3", "5"} << QStringLiteral("4");
    QTest::newRow("zero") << QList<QByteArray>{"0", "0"} << QStringLiteral("0");
    QTest::newRow("no exponent") << QList<QByteArray>{"100000"} << QStringLiteral("100000");
    QTest::newRow("negative") << QList<QByteArray>{"-1", "-2"} << QStringLiteral("-1.5");
    // Blanks before, signs and "$" or "0x" as every grid value is read.
    QTest::newRow("as the summation reads numbers")
        << QList<QByteArray>{"$10", " 0x10", "+2"} << QStringLiteral("11.333333333333334");
    // The first two values add up to 4294967294, which does not fit 32 bits, so the sum needs a
    // wider type. With the third it is 2147483646, and a third of that is 715827882.
    QTest::newRow("the extremes of 32 bits")
        << QList<QByteArray>{"2147483647", "2147483647", "-2147483648"}
        << QStringLiteral("715827882");
    // The sum is 31 * 2147483647 = 66571993057, and dividing by 31 must give the value back
    // exactly.
    QTest::newRow("31 days of the largest value")
        << QList<QByteArray>(31, "2147483647") << QStringLiteral("2147483647");
    // The sum is 18, and 18 / 7 has no finite decimal form, so the last digit shows how the double
    // is written.
    QTest::newRow("sevenths") << QList<QByteArray>{"1", "2", "3", "4", "5", "2", "1"}
                              << QStringLiteral("2.5714285714285716");
}

void TestOverviewTable::meansAtFullPrecision() {
    QFETCH(QList<QByteArray>, values);
    QFETCH(QString, mean);
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202301_042.csv")),
                       protocolfiles::bytes(gValues(values))));
    const Overview overview = readOverview(dir.path());
    QCOMPARE(csvText(overview), CsvHeader + QStringLiteral("202301_042.csv,Hvězdárna,042,2023,1,%1,"
                                                           "%2,,,,,,,,,,,\n")
                                                .arg(values.size())
                                                .arg(mean));
}

// Texts with a comma, a quote or a line break are quoted, quotes doubled;
// everything is UTF-8.
void TestOverviewTable::csvQuoting_data() {
    // The third column is the start of the CSV record, up to and including the comma after the
    // station name; csvQuoting() adds the rest, which is the same for each row.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QByteArray>("line");
    const QString name = QStringLiteral("202304_042.csv");
    QTest::newRow("Czech letters") << name << QStringLiteral("Žďár")
                                   << QByteArray("202304_042.csv,\xc5\xbd\xc4\x8f\xc3\xa1r,");
    // The separator of this table is the comma, so a semicolon needs no quotes, although it
    // separates the cells of the protocols themselves.
    QTest::newRow("a semicolon") << name << QStringLiteral("a;b")
                                 << QByteArray("202304_042.csv,a;b,");
    QTest::newRow("a comma") << name << QStringLiteral("Ondřejov, pobočka")
                             << QByteArray("202304_042.csv,\"Ond\xc5\x99"
                                           "ejov, pobo\xc4\x8d"
                                           "ka\",");
    QTest::newRow("quotes") << name << QStringLiteral("Hvězdárna \"Na kopci\"")
                            << QByteArray("202304_042.csv,\"Hv\xc4\x9bzd\xc3\xa1rna \"\"Na "
                                          "kopci\"\"\",");
    QTest::newRow("a carriage return")
        << name << QStringLiteral("a\rb") << QByteArray("202304_042.csv,\"a\rb\",");
    QTest::newRow("a line feed") << name << QStringLiteral("a\nb")
                                 << QByteArray("202304_042.csv,\"a\nb\",");
    // The file name is quoted by the same rule as the station name, and a field without special
    // characters beside it stays bare.
    QTest::newRow("a comma in the file name")
        << QStringLiteral("kopie, 202304_042.csv") << QStringLiteral("Ondřejov")
        << QByteArray("\"kopie, 202304_042.csv\",Ond\xc5\x99"
                      "ejov,");
    // Empty texts give empty fields without quotes: nothing before the first comma and nothing
    // between the two.
    QTest::newRow("empty") << QString() << QString() << QByteArray(",,");
}

// The row is filled in directly, without a file on disk, so its texts can hold a line break or be
// empty. The result is compared as bytes, which checks the UTF-8 encoding as well.
void TestOverviewTable::csvQuoting() {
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
    // Setting just the last of the twelve means shows that the eleven before it keep their places
    // as empty fields. 1.25 is exact in binary, so its text leaves no room for rounding.
    row.means[11] = 1.25;
    overview.rows.push_back(row);
    QCOMPARE(overviewCsv(overview),
             CsvHeader.toUtf8() + line + QByteArray("042,2023,4,2,,,,,,,,,,,,1.25\n"));
}

// The days of a protocol whose numbers break a rule, counted from the file's
// bytes by the rules that mark the grid: in Windows-1250 and in UTF-8, a
// shaded day and a day without its hour included, a day breaking two rules
// once. The CSV has no column for them.
void TestOverviewTable::impossibleDaysCountedAsTheGridMarks() {
    TEMP_FOLDER(dir);
    Protocol april;
    april.station = "Hv\xeczd\xe1rna \xdapice";
    april.days[1] = "8;30;3;14;44;1;2;12;;30;14;;;;1;bez chyby";
    april.days[2] = "8;30;3;14;45;;;;;;;;;;1;p\xf8"
                    "eklep v r";
    april.days[3] = "9;0;3;2;45;4;;;;;;;;;1;f, r a gc z\xe1rove\xf2";
    april.days[4] = ";;3;1.4;45;;;;;;;;;;;bez hodiny, f nen\xed \u010d\xedslo";
    april.days[5] = ";;0;5;;;;;;;;;;;;bez hodiny";
    april.days[31] = "10;0;;;44;;;;;30;10;;;;1;st\xedn";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_042.csv")), protocolfiles::bytes(april)));
    Protocol may = april;
    may.month = "5";
    may.monthLength = 31;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202305_042.csv")),
                       asUtf8(protocolfiles::bytes(may), true)));
    Protocol june;
    june.month = "6";
    june.days[1] = april.days[1];
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("202306_042.csv")), protocolfiles::bytes(june)));

    const Overview overview = readOverview(dir.path());
    QCOMPARE(rowFileNames(overview),
             (QStringList{"202304_042.csv", "202305_042.csv", "202306_042.csv"}));
    QCOMPARE(overview.rows[0].impossibleDays, 4);
    QCOMPARE(overview.rows[1].impossibleDays, 4);
    QCOMPARE(overview.rows[2].impossibleDays, 0);

    // The grid given the same cells marks the same days.
    for (const QString &name : rowFileNames(overview)) {
        ProtocolReader reader;
        QVERIFY(!reader.load(dir.filePath(name)));
        GridModel grid;
        int marked = 0;
        for (int day = 1; day <= 31; ++day) {
            const int row = GridModel::FirstDayRow + day - 1;
            for (int column = 1; column <= GridModel::RemarkColumn; ++column)
                grid.setText(column, row,
                             reader.parsed().field(protocolfile::cellPlace(column, day)));
            bool any = false;
            for (int column = 1; column <= GridModel::RemarkColumn; ++column)
                any = any || !grid.warning(column, row).isEmpty();
            marked += any ? 1 : 0;
        }
        const auto row = std::find_if(overview.rows.begin(), overview.rows.end(),
                                      [&name](const OverviewRow &r) { return r.fileName == name; });
        QCOMPARE(marked, row->impossibleDays);
    }

    // The table shows the count and sorts it as a number.
    OverviewTableModel model;
    model.setRows(overview.rows);
    const int column = OverviewTableModel::ImpossibleDaysColumn;
    QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::DisplayRole),
             QVariant(QStringLiteral("Nemožné\ndny")));
    QVERIFY(model.headerData(column, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(rowRulesText()));
    QCOMPARE(model.index(0, column).data(), QVariant(QStringLiteral("4")));
    QCOMPARE(model.index(2, column).data(), QVariant(QStringLiteral("0")));
    QCOMPARE(model.index(0, column).data(OverviewTableModel::SortRole), QVariant(4));
    OverviewSortModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(column, Qt::AscendingOrder);
    QCOMPARE(sorted.index(0, OverviewTableModel::FileColumn).data(),
             QVariant(QStringLiteral("202306_042.csv")));

    QVERIFY(csvText(overview).startsWith(CsvHeader));
    for (const QString &line : csvText(overview).split(u'\n', Qt::SkipEmptyParts))
        QCOMPARE(line.count(u','), CsvHeader.count(u','));
}

QTEST_GUILESS_MAIN(TestOverviewTable)
#include "tst_overview_table.moc"
