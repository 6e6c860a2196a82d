// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "platform/cp1250.h"
#include "stations/stationlist.h"
#include "stations/stationtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace {

// Pads with zeros on the left: 7 gives "007", 151 stays "151". Three is a minimum width, so a
// longer number is not cut.
QString threeDigits(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// A table whose entries 1, 2, ... hold the given codes, each labelled after
// its code ("L" + code); the remaining entries stay empty.
StationTable tableWithCodes(const QStringList &codes) {
    StationTable table;
    // The list counts from 0 and the table from 1. An empty code is stored like the others and
    // gets the label "L", so an entry can have a label and still count as the end of the list.
    for (int i = 0; i < codes.size(); ++i)
        table.setEntry(i + 1, codes.at(i), QStringLiteral("L") + codes.at(i));
    return table;
}

// Pairs whose label line is empty: they only move the following pairs on.
QByteArray skippedPairs(int count) {
    // One pair is the two lines "xxx" and "", so after skippedPairs(119) the next code line
    // belongs to pair 120.
    return QByteArray("xxx\n\n").repeated(count);
}

// Three pairs with CR LF line ends. The second has an empty label, so the expected output below
// has numbers 1 and 3 and no 2.
const QByteArray stationListA = "st.01 Brno\r\nHvězdárna 'A'\r\nst.02\r\n\r\nst.03\r\n"
                                "\x8A\x9E\xE8 -  x \r\n";
// The code is a "0" and the fourth and fifth characters of the code line: "st.01 Brno" gives
// '001'. Apostrophes inside a label are copied as they are, and output lines end with CR LF.
const QByteArray convertedA = "stanice[1,1]:='001';\r\nstanice[1,2]:='Hvězdárna 'A'';\r\n"
                              "stanice[3,1]:='003';\r\nstanice[3,2]:='\x8A\x9E\xE8 -  x ';\r\n";
// Uses plain LF and gives a shorter result than the first list, so a later run over the same
// output would show leftovers.
const QByteArray stationListB = "st.42\nB\n";
const QByteArray convertedB = "stanice[1,1]:='042';\r\nstanice[1,2]:='B';\r\n";

} // namespace

// There is no init() or cleanup(): the slots share nothing but the constants above, and those that
// need a table or a directory make their own.
class TestStations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInCodesRunFromOneTo151();
    void builtInLabelsAreSingleLineCp1250Texts();
    void builtInTableEndsAfterEntry151();
    void entryNumbersOutsideTheTableAreRefused_data();
    void entryNumbersOutsideTheTableAreRefused();
    void builtInPickerItemsShowCodeAndLabel();
    void pickerListStopsAtTheEndMarker_data();
    void pickerListStopsAtTheEndMarker();
    void pickerItemStandsForTheNextEntry_data();
    void pickerItemStandsForTheNextEntry();

    void convertsStationList_data();
    void convertsStationList();
    void convertsFileInDirectory();
    void largeFileBeyondTheBufferConverts();
    void laterRunReplacesOutput();
    void unreadableInputLeavesOutputAlone_data();
    void unreadableInputLeavesOutputAlone();
    void uncreatableOutputFails();
    void missingOutputDirectoryFails();
};

void TestStations::builtInCodesRunFromOneTo151() {
    const StationTable table = StationTable::builtIn();
    // The number 151 is written out instead of taken from the table class, so a station added to
    // or lost from the table fails here.
    QCOMPARE(table.filledCount(), 151);
    for (int number = 1; number <= 151; ++number)
        QCOMPARE(table.code(number), threeDigits(number));
}

void TestStations::builtInLabelsAreSingleLineCp1250Texts() {
    const StationTable table = StationTable::builtIn();
    int endingWithBlank = 0;
    for (int number = 1; number <= 151; ++number) {
        const QString label = table.label(number);
        // Kept in a named variable because the checks take a char pointer into it; it tells which
        // of the 151 labels failed.
        const QByteArray where = "entry " + QByteArray::number(number) + ": " + label.toUtf8();
        // Counts characters, not bytes of the UTF-8 source.
        QVERIFY2(label.size() >= 12 && label.size() <= 38, where.constData());
        QVERIFY2(!label.contains(u';'), where.constData());
        QVERIFY2(!label.contains(u'\n') && !label.contains(u'\r'), where.constData());

        // Through the program's own code page table, which tst_write_bytes
        // holds against Qt's converter where Qt has one (not on Windows).
        for (const QChar character : label)
            QVERIFY2(cp1250::canEncode(character), where.constData());
        // One byte for each character, so the length of a label is the same in the code page as in
        // memory.
        QCOMPARE(cp1250::encode(label).size(), label.size());

        if (label.endsWith(u' '))
            ++endingWithBlank;
    }
    // The single label with a trailing blank belongs to station 151. The count guards that blank
    // against being trimmed, and the other labels against gaining one.
    QCOMPARE(endingWithBlank, 1);
}

void TestStations::builtInTableEndsAfterEntry151() {
    const StationTable table = StationTable::builtIn();
    // Entries 152 to 200 exist but are empty, so reading them is allowed. QCOMPARE treats a null
    // and an empty QString as equal.
    for (int number = 152; number <= 200; ++number) {
        QCOMPARE(table.code(number), QString());
        QCOMPARE(table.label(number), QString());
    }
}

void TestStations::entryNumbersOutsideTheTableAreRefused_data() {
    QTest::addColumn<int>("number");
    // The valid numbers are 1 to 200; the rows take the nearest number on either side, and a
    // negative one.
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("201") << 201;
}

void TestStations::entryNumbersOutsideTheTableAreRefused() {
    QFETCH(int, number);
    // Not const, because setEntry() has to refuse the same numbers as the three reading calls.
    StationTable table = StationTable::builtIn();
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.entry(number));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.code(number));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.label(number));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             table.setEntry(number, QStringLiteral("999"), QStringLiteral("x")));
}

void TestStations::builtInPickerItemsShowCodeAndLabel() {
    const StationTable table = StationTable::builtIn();
    const QStringList items = stationPickerItems(table);
    QCOMPARE(items.size(), 151);
    QVERIFY(items.first().startsWith(u"001"));
    QVERIFY(items.last().startsWith(u"151"));
    // An item is the code, two blanks and the label; row k shows entry k + 1.
    for (int k = 0; k < items.size(); ++k)
        QCOMPARE(items.at(k), threeDigits(k + 1) + QStringLiteral("  ") + table.label(k + 1));
    // Blanks of the stored labels reach the list as they are.
    QCOMPARE(items.at(19), QStringLiteral("020  Trnkal S. -   Zlín"));
    QCOMPARE(items.at(150), QStringLiteral("151  Slunečná hvězdárna Kopřivnice "));
}

void TestStations::pickerListStopsAtTheEndMarker_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("filledCount");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("empty table") << QStringList() << 0 << QStringList();
    // Entry 2 is filled but is not reached, because the empty code of entry 1 already ends the
    // list.
    QTest::newRow("first code empty")
        << QStringList{QString(), QStringLiteral("002")} << 0 << QStringList();
    // Entry 4 is filled too, yet the count is 2: filled entries behind the first empty code are
    // not counted.
    QTest::newRow("gap ends the list")
        << QStringList{QStringLiteral("001"), QStringLiteral("002"), QString(),
                       QStringLiteral("004")}
        << 2 << QStringList{QStringLiteral("001  L001"), QStringLiteral("002  L002")};
    // A code of one blank is not empty and so does not end the list. Its item is that blank, the
    // two separating blanks and the label "L ".
    QTest::newRow("codes need not be numbers")
        << QStringList{QStringLiteral("A"), QStringLiteral(" ")} << 2
        << QStringList{QStringLiteral("A  LA"), QStringLiteral("   L ")};

    // Fills the table to its last entry, so that no empty code is left to stop the reading.
    QStringList allCodes;
    QStringList allItems;
    for (int number = 1; number <= 200; ++number) {
        allCodes << threeDigits(number);
        allItems << threeDigits(number) + QStringLiteral("  L") + threeDigits(number);
    }
    // Entry 200 is the last one read: reading entry 201 would throw.
    QTest::newRow("all 200 filled") << allCodes << 200 << allItems;
}

void TestStations::pickerListStopsAtTheEndMarker() {
    QFETCH(QStringList, codes);
    QFETCH(int, filledCount);
    QFETCH(QStringList, items);
    const StationTable table = tableWithCodes(codes);
    // The count and the list have to stop at the same entry, or the rows of the list would no
    // longer match the table.
    QCOMPARE(table.filledCount(), filledCount);
    QCOMPARE(stationPickerItems(table), items);
}

void TestStations::pickerItemStandsForTheNextEntry_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");

    const StationTable table = StationTable::builtIn();
    QTest::newRow("first") << 0 << QStringLiteral("001") << table.label(1);
    QTest::newRow("last") << 150 << QStringLiteral("151") << table.label(151);
    // Qt gives -1 as the current row when nothing is selected; it has to yield no station instead
    // of an exception for entry 0.
    QTest::newRow("no selection") << -1 << QString() << QString();
    // Row 151 would be entry 152, which exists in the table but is empty, so it is no station
    // either.
    QTest::newRow("past the list") << 151 << QString() << QString();
}

void TestStations::pickerItemStandsForTheNextEntry() {
    QFETCH(int, item);
    QFETCH(QString, code);
    QFETCH(QString, label);
    const std::optional<StationEntry> entry = stationForPickerItem(StationTable::builtIn(), item);
    // An empty code in the data row stands for "no station expected".
    QCOMPARE(entry.has_value(), !code.isEmpty());
    if (entry) {
        QCOMPARE(entry->code, code);
        QCOMPARE(entry->label, label);
    }
}

void TestStations::convertsStationList_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The common result of the next rows: LF, CR LF, a missing last line end and a code line left
    // without its label all give the same output.
    const QByteArray pair1 = "stanice[1,1]:='001';\r\nstanice[1,2]:='Hvězdárna';\r\n";
    QTest::newRow("empty input") << QByteArray() << QByteArray();
    QTest::newRow("LF") << QByteArray("st.01 x\nHvězdárna\n") << pair1;
    QTest::newRow("CR LF") << QByteArray("st.01 x\r\nHvězdárna\r\n") << pair1;
    QTest::newRow("no line end at the end") << QByteArray("st.01 x\r\nHvězdárna") << pair1;
    QTest::newRow("odd number of lines") << QByteArray("st.01 x\nHvězdárna\nst.02\n") << pair1;
    // The label line of the second pair holds only CR LF and counts as empty. The pair is left
    // out, but the third keeps its number 3.
    QTest::newRow("empty label keeps later numbers")
        << QByteArray("st.01\nA\nst.02\n\r\nst.03\nC\n")
        << QByteArray("stanice[1,1]:='001';\r\nstanice[1,2]:='A';\r\n"
                      "stanice[3,1]:='003';\r\nstanice[3,2]:='C';\r\n");
    // Only a label without characters is skipped; three blanks are copied as a label.
    QTest::newRow("blanks are a label")
        << QByteArray("st.05\n   \n")
        << QByteArray("stanice[1,1]:='005';\r\nstanice[1,2]:='   ';\r\n");
    QTest::newRow("label copied with its blanks")
        << QByteArray("st.05\r\n Kos J. -   Brno  \r\n")
        << QByteArray("stanice[1,1]:='005';\r\nstanice[1,2]:=' Kos J. -   Brno  ';\r\n");
    QTest::newRow("apostrophes not doubled")
        << QByteArray("st.01\nU 'Lípy'\n")
        << QByteArray("stanice[1,1]:='001';\r\nstanice[1,2]:='U 'Lípy'';\r\n");
    // The converter works on bytes and does not decode them. Below pair 100 it takes two bytes of
    // the code, so the third one, \xE8, is dropped.
    QTest::newRow("cp1250 bytes unchanged")
        << QByteArray("st.\x8A\x9E\xE8\n\x8A\x9A\xE8\xEC\xF8 \xBE\xE5\xF4\n")
        << QByteArray(
               "stanice[1,1]:='0\x8A\x9E';\r\nstanice[1,2]:='\x8A\x9A\xE8\xEC\xF8 \xBE\xE5\xF4';"
               "\r\n");
    // A CR is removed only as part of a line end; inside a line it stays in the label.
    QTest::newRow("CR without LF is text")
        << QByteArray("st.01\nA\rB\n")
        << QByteArray("stanice[1,1]:='001';\r\nstanice[1,2]:='A\rB';\r\n");

    // Missing characters are simply left out: with nothing from the fourth character on, only the
    // leading zero remains. The pair is still written, since the label alone decides that.
    QTest::newRow("empty code line")
        << QByteArray("\nA\n") << QByteArray("stanice[1,1]:='0';\r\nstanice[1,2]:='A';\r\n");
    QTest::newRow("code line of 3")
        << QByteArray("abc\nA\n") << QByteArray("stanice[1,1]:='0';\r\nstanice[1,2]:='A';\r\n");
    // The fourth character is there and the fifth is not, so the code is "0" and "d".
    QTest::newRow("code line of 4")
        << QByteArray("abcd\nA\n") << QByteArray("stanice[1,1]:='0d';\r\nstanice[1,2]:='A';\r\n");
    QTest::newRow("pair 7") << skippedPairs(6) + "No.07 Brno\nHvězdárna\n"
                            << QByteArray("stanice[7,1]:='007';\r\nstanice[7,2]:='Hvězdárna';\r\n");
    // Here the rule changes. From "abc12345", pair 99 takes two characters behind a zero, '012',
    // while pair 100 takes three and no zero, '123'.
    QTest::newRow("pairs 99 and 100")
        << skippedPairs(98) + "abc12345\nA\nabc12345\nB\n"
        << QByteArray("stanice[99,1]:='012';\r\nstanice[99,2]:='A';\r\n"
                      "stanice[100,1]:='123';\r\nstanice[100,2]:='B';\r\n");
    // The three characters are copied without being checked for digits, and the "-" after them is
    // ignored.
    QTest::newRow("pair 120") << skippedPairs(119) + "No.X9z-\nA\n"
                              << QByteArray("stanice[120,1]:='X9z';\r\nstanice[120,2]:='A';\r\n");
    // From pair 100 on there is no leading zero, so a code line that is too short gives an empty
    // code or a single character.
    QTest::newRow("pair 100 short code lines")
        << skippedPairs(99) + "ab\nA\nabcd\nB\n"
        << QByteArray("stanice[100,1]:='';\r\nstanice[100,2]:='A';\r\n"
                      "stanice[101,1]:='d';\r\nstanice[101,2]:='B';\r\n");
    // Pair 150 is the last one written. The two pairs behind it are complete and well formed and
    // are still left out.
    QTest::newRow("pairs after 150 ignored")
        << skippedPairs(149) + "No.150\nL150\nNo.151\nL151\nNo.160\nL160\n"
        << QByteArray("stanice[150,1]:='150';\r\nstanice[150,2]:='L150';\r\n");
    // 300 lines reach pair 150; the 400 after them run past the 510-line buffer.
    QTest::newRow("lines past 510 ignored")
        << skippedPairs(149) + "No.150\nL150\n" + QByteArray("No.999\nX\n").repeated(200)
        << QByteArray("stanice[150,1]:='150';\r\nstanice[150,2]:='L150';\r\n");
}

void TestStations::convertsStationList() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(convertStationList(input), expected);
}

void TestStations::convertsFileInDirectory() {
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("stanice.txt")), stationListA));

    convertStationListInDirectory(dir.path());

    QCOMPARE(readBytes(dir.filePath(QStringLiteral("STAN.txt"))), convertedA);
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("STAN.txt"), QStringLiteral("stanice.txt")}));
}

void TestStations::largeFileBeyondTheBufferConverts() {
    // Only 510 lines are ever taken: what follows them, however large, is
    // never read and refuses nothing.
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("stanice.txt")),
                       stationListA + QByteArray(600, '\n') + QByteArray(17 * 1024 * 1024, 'x')));
    convertStationListInDirectory(dir.path());
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("STAN.txt"))), convertedA);
}

void TestStations::laterRunReplacesOutput() {
    TEMP_FOLDER(dir);
    const QString input = dir.filePath(QStringLiteral("stanice.txt"));
    const QString output = dir.filePath(QStringLiteral("STAN.txt"));
    QVERIFY(writeBytes(output, QByteArray(4000, 'x')));
    QVERIFY(writeBytes(input, stationListA));

    convertStationListInDirectory(dir.path());
    QCOMPARE(readBytes(output), convertedA);
    convertStationListInDirectory(dir.path());
    QCOMPARE(readBytes(output), convertedA);

    QVERIFY(writeBytes(input, stationListB));
    convertStationListInDirectory(dir.path());
    QCOMPARE(readBytes(output), convertedB);
}

void TestStations::unreadableInputLeavesOutputAlone_data() {
    QTest::addColumn<QString>("input"); // what stands at stanice.txt
    QTest::addColumn<QString>("reason");
    // The texts every reader of the program gives.
    QTest::newRow("no input file") << "nothing"
                                   << "soubor neexistuje.";
    QTest::newRow("input is a directory") << "directory"
                                          << "je to složka.";
    // Opening it would wait for a writer for ever.
    QTest::newRow("input is a named pipe") << "pipe"
                                           << "není to obyčejný soubor.";
    QTest::newRow("a first line over 16 MiB")
        << "huge"
        << "soubor je větší než 16 MiB; tak velké soubory program nečte.";
}

void TestStations::unreadableInputLeavesOutputAlone() {
    QFETCH(QString, input);
    QFETCH(QString, reason);
    TEMP_FOLDER(dir);
    const QString output = dir.filePath(QStringLiteral("STAN.txt"));
    const QString path = dir.filePath(QStringLiteral("stanice.txt"));
    QVERIFY(writeBytes(output, "old output\r\n"));
    if (input == QStringLiteral("directory")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stanice.txt")));
    } else if (input == QStringLiteral("pipe")) {
        if (!posix::makeNamedPipe(path))
            QSKIP(posix::Missing);
    } else if (input == QStringLiteral("huge")) {
        QVERIFY(writeBytes(path, QByteArray(17 * 1024 * 1024, 'x') + "\n"));
    }
    const QStringList before = entries(dir.path());

    const std::optional<QString> error =
        thrownError([&dir] { convertStationListInDirectory(dir.path()); });

    QCOMPARE(error, QStringLiteral("Soubor „stanice.txt“ nelze přečíst: ") + reason);
    QCOMPARE(readBytes(output), QByteArray("old output\r\n"));
    QCOMPARE(entries(dir.path()), before);
}

void TestStations::uncreatableOutputFails() {
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("stanice.txt")), stationListA));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("STAN.txt")));

    const std::optional<QString> error =
        thrownError([&dir] { convertStationListInDirectory(dir.path()); });

    QVERIFY(error.has_value());
    QVERIFY(!error->isEmpty());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("STAN.txt"))).isDir());
    QVERIFY(QDir(dir.filePath(QStringLiteral("STAN.txt"))).isEmpty());
    // Nothing is left behind in place of the output.
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("STAN.txt"), QStringLiteral("stanice.txt")}));
}

void TestStations::missingOutputDirectoryFails() {
    TEMP_FOLDER(dir);
    const QString input = dir.filePath(QStringLiteral("stanice.txt"));
    QVERIFY(writeBytes(input, stationListA));
    const QString output = dir.filePath(QStringLiteral("missing/STAN.txt"));

    const std::optional<QString> error =
        thrownError([&input, &output] { convertStationListFile(input, output); });

    QVERIFY(error.has_value());
    QVERIFY(!error->isEmpty());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("stanice.txt")});
    QCOMPARE(readBytes(input), stationListA);
}

// Needs no windows, so it runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
