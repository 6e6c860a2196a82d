// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/files.h"
#include "common/protocolfiles.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/protocolreader.h"
#include "storage/protocolformat.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds on the start sheet's header and replaces only the three fields that the file name is made
// from, so a test of names can vary these while the rest of the header stays valid.
ProtocolHeader headerWith(const QString &year, const QString &month, const QString &station) {
    ProtocolHeader h = startHeader();
    h[ProtocolHeader::Year] = year;
    h[ProtocolHeader::Month] = month;
    h[ProtocolHeader::StationNumber] = station;
    return h;
}

} // namespace

// Tests the way of a protocol from header and grid to a file on disk: the Windows-1250 codec, the
// file name and title, the checks and layout of the lines, and the writing itself. Qt Test runs
// the slots in the order declared; a slot with a _data partner runs once for each row that partner
// adds, and QFETCH picks the row's values by column name. The class has no fields, so each test
// builds its own header, grid and temporary directory and does not depend on the others. Refusals
// are exceptions, which errorOf turns into text to compare.
class TestStorageWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codecAgreesWithQtsConverter();
    void codecConverts_data();
    void codecConverts();
    void codecKnowsItsCharacters_data();
    void codecKnowsItsCharacters();
    void codecRefusesRatherThanSubstitutes();

    void fileName_data();
    void fileName();
    void protocolNameAndTitle_data();
    void protocolNameAndTitle();
    void titleNeedsAWholeMonth();
    void badFileNameRefused_data();
    void badFileNameRefused();
    void plainFileNameCheck_data();
    void plainFileNameCheck();

    void startSheetBytes();
    void shortMonthStillWritesAllRows();
    void valueRefused_data();
    void valueRefused();
    void firstBadValueInFileOrderIsNamed();
    void lineBound_data();
    void lineBound();
    void windows1250ValuesAccepted();

    void writeCreatesAndReplaces();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fileExistsTest_data();
    void fileExistsTest();
};

void TestStorageWrite::codecAgreesWithQtsConverter() {
    // Qt has the code page only where it is built with ICU; the program's own
    // table must give what that converter gives, in both directions.
    QStringDecoder qtDecoder("windows-1250");
    QStringEncoder qtEncoder("windows-1250");
    // QSKIP leaves the function and reports the test as skipped, so a Qt without the converter
    // does not count as a failure; the other codec tests still check the table with fixed bytes.
    if (!qtDecoder.isValid() || !qtEncoder.isValid())
        QSKIP("Qt has no Windows-1250 converter here to compare with");
    // Goes through every byte value and checks both directions at once: the byte must decode to
    // Qt's character, and that character must encode back to the same byte.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString qtCharacter = qtDecoder.decode(byte);
        QCOMPARE(cp1250::decode(byte), qtCharacter);
        QCOMPARE(cp1250::encode(qtCharacter), byte);
    }
    // Every other character: the table has a byte for it exactly when Qt's
    // converter encodes it to one byte that decodes back to it.
    int encodable = 0;
    // The counter is an int because a 16-bit one would wrap to 0 after 0xFFFF and the loop would
    // never end.
    for (int c = 0; c < 0x10000; ++c) {
        const QChar character(static_cast<char16_t>(c));
        // A surrogate is half of a pair and no character by itself. It is settled here and not
        // compared, because Qt's converter gives no error for a lone one.
        if (character.isSurrogate()) {
            QVERIFY(!cp1250::canEncode(character));
            continue;
        }
        // New converters for each character: the error flag and any held-back state would
        // otherwise carry over from one character to the next and falsify hasError() below.
        QStringEncoder encoder("windows-1250");
        QStringDecoder decoder("windows-1250");
        const QByteArray bytes = encoder.encode(QString(character));
        // All three conditions are needed. The size rules out characters that were dropped, and
        // decoding back rules out those for which the converter wrote some other character's byte.
        const bool qtHasIt =
            !encoder.hasError() && bytes.size() == 1 && decoder.decode(bytes) == QString(character);
        QCOMPARE(cp1250::canEncode(character), qtHasIt);
        encodable += qtHasIt ? 1 : 0;
    }
    // The first loop showed that each of the 256 bytes gives a character that encodes back to it,
    // so there are at least 256 encodable characters. A total of exactly 256 means that the table
    // accepts nothing beyond these.
    QCOMPARE(encodable, 256);
}

// The expected bytes are written as hex escapes because the source text is UTF-8, where an
// accented letter takes more than one byte. In Windows-1250 each character is one byte, so the 15
// or 14 letters of a Czech row give as many bytes.
void TestStorageWrite::codecConverts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "Den;U;T" << QByteArray("Den;U;T");
    QTest::newRow("czech small") << QString::fromUtf8("ěščřžýáíéúůďťň")
                                 << QByteArray("\xec\x9a\xe8\xf8\x9e\xfd\xe1\xed\xe9\xfa\xf9\xef"
                                               "\x9d\xf2");
    QTest::newRow("czech capital") << QString::fromUtf8("ĚŠČŘŽÝÁÍÉÚŮĎŤŇ")
                                   << QByteArray("\xcc\x8a\xc8\xd8\x8e\xdd\xc1\xcd\xc9\xda\xd9\xcf"
                                                 "\x8d\xd2");
    QTest::newRow("euro quotes") << QString::fromUtf8("€„“ł§")
                                 << QByteArray("\x80\x84\x93\xb3\xa7");
    // QString compares a null and an empty string as equal, so this row requires that decoding
    // gives no text, not which of the two forms it returns.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestStorageWrite::codecConverts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1250::encode(text), bytes);
    QCOMPARE(cp1250::decode(bytes), text);
}

// firstBad is the index of the first character that cannot be encoded, counted in UTF-16 units
// from 0, or -1 when the whole text can be. In "abΩ" the units a and b are 0 and 1, so the answer
// is 2.
void TestStorageWrite::codecKnowsItsCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<int>("firstBad");
    QTest::newRow("czech") << QString::fromUtf8("Žluťoučký kůň") << true << -1;
    QTest::newRow("euro") << QString::fromUtf8("5 €") << true << -1;
    QTest::newRow("polish l") << QString::fromUtf8("ł") << true << -1;
    QTest::newRow("no-break space") << QString(QChar(0x00a0)) << true << -1;
    QTest::newRow("omega") << QString::fromUtf8("abΩ") << false << 2;
    QTest::newRow("han") << QString::fromUtf8("中x") << false << 0;
    QTest::newRow("a grave") << QString::fromUtf8("xà") << false << 1;
    // The emoji takes two UTF-16 units, 1 and 2 after the "a". The index must point at the first
    // half of the pair.
    QTest::newRow("emoji pair") << QString::fromUtf8("a😀") << false << 1;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << false << 0;
}

void TestStorageWrite::codecKnowsItsCharacters() {
    QFETCH(QString, text);
    QFETCH(bool, encodable);
    QFETCH(int, firstBad);
    // The explicit QStringView selects the check of a whole text; the check further down passes
    // one QChar. The two must agree, so the unit at firstBad has to be refused by itself as well.
    QCOMPARE(cp1250::canEncode(QStringView(text)), encodable);
    QCOMPARE(cp1250::firstUnencodable(text), qsizetype(firstBad));
    if (firstBad >= 0)
        QCOMPARE(cp1250::canEncode(text[firstBad]), false);
}

// Encoding must either give back every character or throw. A substitute such as a question mark
// would change the observer's text in the file without anybody being told.
void TestStorageWrite::codecRefusesRatherThanSubstitutes() {
    // Every byte has a character and comes back as itself.
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    QCOMPARE(cp1250::encode(cp1250::decode(all)), all);

    QCOMPARE(errorOf([] { cp1250::encode(QString::fromUtf8("aΩb")); }),
             QString::fromUtf8("Znak „Ω“ nelze zapsat v kódování Windows-1250."));
    // The message must quote the whole pair. Naming only the unit at the first bad index would put
    // half a character into the text shown to the user.
    QCOMPARE(errorOf([] { cp1250::encode(QString::fromUtf8("x😀")); }),
             QString::fromUtf8("Znak „😀“ nelze zapsat v kódování Windows-1250."));
    // A lone surrogate is what Qt's converter drops without any error.
    QCOMPARE(errorOf([] { cp1250::encode(QString(QChar(0xdc00))); }),
             QString::fromUtf8("Znak „") + QChar(0xdc00) +
                 QString::fromUtf8("“ nelze zapsat v kódování Windows-1250."));
}

// A name is the year as typed, the month as a number of at least two digits, an underscore, the
// station as typed and ".csv". Year 18, month 3 and station 000 thus give 1803_000.csv. The month
// has to be a number but is not held to the range 1 to 12, as the row with month 13 shows.
void TestStorageWrite::fileName_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("name");
    QTest::newRow("start sheet") << "2018"
                                 << "1"
                                 << "000"
                                 << "201801_000.csv";
    QTest::newRow("two-digit month") << "2018"
                                     << "12"
                                     << "000"
                                     << "201812_000.csv";
    QTest::newRow("short year") << "18"
                                << "3"
                                << "000"
                                << "1803_000.csv";
    QTest::newRow("month 13 not tested") << "2018"
                                         << "13"
                                         << "000"
                                         << "201813_000.csv";
    // Only the month loses its blank, because it is converted to a number: " 7" becomes 07. The
    // blanks in the year and the station are copied into the name unchanged.
    QTest::newRow("blanks stay") << " 2018"
                                 << " 7"
                                 << "0 1 "
                                 << " 201807_0 1 .csv";
    // The conversion of the month also takes hexadecimal numbers with a leading dollar sign, so $A
    // is 10 and the name gets "10", not the text that was typed.
    QTest::newRow("hex month") << "2018"
                               << "$A"
                               << "042"
                               << "201810_042.csv";
    // The sign stands before the two digits: -1 becomes -01, which after the year 2018 gives
    // 2018-01.
    QTest::newRow("negative month") << "2018"
                                    << "-1"
                                    << "000"
                                    << "2018-01_000.csv";
    QTest::newRow("czech station")
        << "2019"
        << "2" << QString::fromUtf8("Žďár") << QString::fromUtf8("201902_Žďár.csv");
    // The check for "." and ".." looks at the finished name and not at its parts. A year of ".."
    // is therefore accepted, since the name built from it is ..01_000.csv.
    QTest::newRow("leading dots are a name") << ".."
                                             << "1"
                                             << "000"
                                             << "..01_000.csv";
}

void TestStorageWrite::fileName() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    QCOMPARE(protocolfile::fileName(headerWith(year, month, station)), name);
}

// The file's name and the title of the protocol's page come from one name.
void TestStorageWrite::protocolNameAndTitle_data() {
    // Taking over the rows of fileName keeps the two tests on the same cases: a row added there is
    // checked here too, for the name without its ending and for the page title.
    fileName_data();
}

void TestStorageWrite::protocolNameAndTitle() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    const ProtocolHeader header = headerWith(year, month, station);
    // Makes sure that the four characters cut off below are the ending. Without this a row with
    // another ending would lead to wrong expected names.
    QVERIFY(name.endsWith(QStringLiteral(".csv")));
    QCOMPARE(protocolfile::protocolName(header), name.chopped(4));
    QCOMPARE(protocolfile::documentTitle(header), QStringLiteral("Protokol ") + name.chopped(4));
}

// The title contains the name built from the header, so it needs the month as a number just as the
// file name does. A month written as a word must throw and not appear in the title as it stands.
void TestStorageWrite::titleNeedsAWholeMonth() {
    const ProtocolHeader header =
        headerWith(QStringLiteral("2023"), QStringLiteral("březen"), QStringLiteral("034"));
    QCOMPARE(errorOf([&] { protocolfile::documentTitle(header); }),
             QStringLiteral("'březen' is not a valid integer value"));
}

// There are two sorts of refusal. A month that is no number fails in the conversion, before there
// is a name, and the message quotes the month. A forbidden character is found in the finished
// name, so the message quotes all of it, as with „../201801_000.csv“ for the year "../2018".
void TestStorageWrite::badFileNameRefused_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("message");
    QTest::newRow("month not a number") << "2018"
                                        << "x"
                                        << "000"
                                        << "'x' is not a valid integer value";
    QTest::newRow("month empty") << "2018"
                                 << ""
                                 << "000"
                                 << "'' is not a valid integer value";
    QTest::newRow("slash in year")
        << "../2018"
        << "1"
        << "000"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „../201801_000.csv“ obsahuje "
                             "znak „/“, který odděluje složky.");
    QTest::newRow("backslash in station")
        << "2018"
        << "1"
        << "..\\000"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „201801_..\\000.csv“ obsahuje "
                             "znak „\\“, který odděluje složky.");
    QTest::newRow("tab in station")
        << "2018"
        << "1"
        << "0\t0"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „201801_0\t0.csv“ obsahuje "
                             "řídicí znak (kód U+0009).");
}

void TestStorageWrite::badFileNameRefused() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, message);
    const ProtocolHeader header = headerWith(year, month, station);
    QCOMPARE(errorOf([&] { protocolfile::fileName(header); }), message);
    GridModel grid;
    // prepare must refuse with the same text as fileName. Because it throws, the caller gets no
    // Prepared and so has neither a name nor bytes to write.
    QCOMPARE(errorOf([&] { protocolfile::prepare(header, FormHeaderLabels, grid); }), message);
}

// Checks names directly, including ones that no header can produce, such as the empty name or a
// bare dot. Control characters are named by their code with four hex digits because they cannot be
// seen in the message.
void TestStorageWrite::plainFileNameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("empty") << ""
                           << QString::fromUtf8("Protokol nelze uložit: název souboru je prázdný.");
    QTest::newRow("dot") << "."
                         << QString::fromUtf8("Protokol nelze uložit: název souboru „.“ neoznačuje "
                                              "soubor, ale složku.");
    QTest::newRow("dot dot") << ".."
                             << QString::fromUtf8("Protokol nelze uložit: název souboru „..“ "
                                                  "neoznačuje soubor, ale složku.");
    QTest::newRow("slash") << "a/b.csv"
                           << QString::fromUtf8("Protokol nelze uložit: název souboru „a/b.csv“ "
                                                "obsahuje znak „/“, který odděluje složky.");
    QTest::newRow("delete") << QString::fromUtf8("a\x7f.csv")
                            << QString::fromUtf8("Protokol nelze uložit: název souboru „a\x7f.csv“ "
                                                 "obsahuje řídicí znak (kód U+007F).");
    // The character is added as a QChar because a lone byte 0x85 is not valid UTF-8, and fromUtf8
    // would replace it.
    QTest::newRow("c1 control") << QString(QChar(0x85))
                                << QString::fromUtf8("Protokol nelze uložit: název souboru „") +
                                       QChar(0x85) +
                                       QString::fromUtf8("“ obsahuje řídicí znak (kód U+0085).");
    QTest::newRow("blanks") << " a b .csv" << QString();
    // Only "." and ".." stand for directories; three dots are an ordinary name and must pass.
    QTest::newRow("three dots") << "..." << QString();
    QTest::newRow("hidden") << ".csv" << QString();
}

void TestStorageWrite::plainFileNameCheck() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    // errorOf returns this fixed text when nothing was thrown, so accepted and refused names go
    // through the same comparison.
    const QString expected = message.isEmpty() ? QStringLiteral("<no error>") : message;
    QCOMPARE(errorOf([&] { protocolfile::checkPlainFileName(name); }), expected);
}

// Follows the start sheet the whole way: prepare, filePath, writeFileSafely and reading back. The
// bytes are compared before writing and again from the disk, which tells a wrong layout from a
// fault in writing.
void TestStorageWrite::startSheetBytes() {
    GridModel grid;
    fillStartTexts(grid);
    const protocolfile::Prepared prepared =
        protocolfile::prepare(startHeader(), FormHeaderLabels, grid);
    QCOMPARE(prepared.fileName, QStringLiteral("201801_000.csv"));
    QCOMPARE(prepared.bytes, StartSheetFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = protocolfile::filePath(dir.path(), prepared.fileName);
    QCOMPARE(path, dir.path() + QStringLiteral("/201801_000.csv"));
    writeFileSafely(path, prepared.bytes);
    QCOMPARE(readBytes(path), StartSheetFile);
}

void TestStorageWrite::shortMonthStillWritesAllRows() {
    // February 2019 as the grid shows it: day numbers 29 to 31 empty, but a
    // value left in day 30 is still written as the grid holds it.
    GridModel grid;
    fillStartTexts(grid);
    // Row 0 of the grid holds the captions and day 1 is in row 2, so a day's row is its number
    // plus 1. Row 31 below is therefore day 30.
    for (int day = 29; day <= 31; ++day)
        grid.setText(0, day + 1, QString());
    grid.setText(3, 31, QStringLiteral("7"));
    grid.setText(3, GridModel::SumRow, QStringLiteral("7"));
    grid.setText(3, GridModel::AverageRow, QStringLiteral("7,0"));
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Month] = QStringLiteral("2");
    header[ProtocolHeader::Year] = QStringLiteral("2019");

    // The index in this list is the grid's row: lines[29] is day 28 and lines[31] is day 30. All
    // 37 lines are there whatever the length of the month, which keeps the header fields to the
    // right of the table on their fixed lines.
    const QStringList lines = protocolfile::lines(header, FormHeaderLabels, grid);
    QCOMPARE(lines.size(), 37);
    // The header shares its lines with the days: the month stands on the line of day 3 and the
    // year on that of day 4. The month is written as the header holds it, "2", while the file name
    // below has it as 02.
    QCOMPARE(lines[4], QString::fromUtf8("3;;;;;;;;;;;;;;;;;;Za měsíc:;2;"));
    QCOMPARE(lines[5], QStringLiteral("4;;;;;;;;;;;;;;;;;;Rok:;2019;"));
    QCOMPARE(lines[29], QStringLiteral("28;;;;;;;;;;;;;;;;;"));
    QCOMPARE(lines[30], QStringLiteral(";;;;;;;;;;;;;;;;;"));
    // Each of the 17 cells is followed by a semicolon, so the three before the 7 place it in
    // column 3, "g". The empty day number still has its own semicolon; without it the value would
    // move one column to the left.
    QCOMPARE(lines[31], QStringLiteral(";;;7;;;;;;;;;;;;;;"));
    QCOMPARE(lines[32], QStringLiteral(";;;;;;;;;;;;;;;;;"));
    QCOMPARE(lines[34], QStringLiteral("Suma;;;7;;;;;;;;;;;;;;"));
    QCOMPARE(lines[35], QString::fromUtf8("Prům.;;;7,0;;;;;;;;;;;;;;"));
    QCOMPARE(protocolfile::fileName(header), QStringLiteral("201902_000.csv"));
}

// Each row puts one bad value into an otherwise valid start sheet. The message must say where the
// value is in words the user sees on the form: a field's label, a day and column, or the name of a
// special row.
void TestStorageWrite::valueRefused_data() {
    // field >= 0: that header field; -1: the cell (column, row); -2: the label
    // of line column + 1.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString semicolon = QString::fromUtf8(
        "Protokol nelze uložit: %1 obsahuje znak „;“, který v souboru odděluje pole.");
    // Both places are filled by one call of arg with two strings. That replaces them in a single
    // pass, so a percent sign in the first text could not be taken for a place of the second.
    const QString foreign = QString::fromUtf8("Protokol nelze uložit: %1 obsahuje znak „%2“, "
                                              "který nelze zapsat v kódování Windows-1250.");
    const QString lineBreak = QString::fromUtf8("Protokol nelze uložit: %1 obsahuje konec řádku.");

    QTest::newRow("station name ;")
        << int(ProtocolHeader::StationName) << 0 << 0 << "A;B"
        << semicolon.arg(QString::fromUtf8("pole „Hvězdárna (stanice)“"));
    QTest::newRow("contact omega")
        << int(ProtocolHeader::Contact) << 0 << 0 << QString::fromUtf8("tel Ω")
        << foreign.arg(QString::fromUtf8("pole „tel..   email“"), QString::fromUtf8("Ω"));
    QTest::newRow("instrument ;") << int(ProtocolHeader::Instrument) << 0 << 0 << "Refraktor;"
                                  << semicolon.arg(QString::fromUtf8("pole „Přístroj:“"));
    QTest::newRow("method line break") << int(ProtocolHeader::Method) << 0 << 0 << "a\nb"
                                       << lineBreak.arg(QString::fromUtf8("pole „Metoda:“"));
    QTest::newRow("aperture carriage return")
        << int(ProtocolHeader::Aperture) << 0 << 0 << "150\r"
        << lineBreak.arg(QString::fromUtf8("pole „Průměr mm:“"));
    // The observers' fields follow one another, so Observer1 + 2 is the third observer and the
    // message counts from 1.
    QTest::newRow("observer 3 ;") << int(ProtocolHeader::Observer1 + 2) << 0 << 0
                                  << QString::fromUtf8("Novák;Jan")
                                  << semicolon.arg(QString::fromUtf8("pole „pozorovatel č.3“"));
    QTest::newRow("observer 9 han")
        << int(ProtocolHeader::Observer9) << 0 << 0 << QString::fromUtf8("王")
        << foreign.arg(QString::fromUtf8("pole „pozorovatel č.9“"), QString::fromUtf8("王"));
    QTest::newRow("remark day 5 ;")
        << -1 << 16 << 6 << "mraky; opar"
        << semicolon.arg(QString::fromUtf8("buňka dne 5 ve sloupci „Poznámka“"));
    QTest::newRow("day 31 emoji") << -1 << 3 << 32 << QString::fromUtf8("1😀")
                                  << foreign.arg(QString::fromUtf8("buňka dne 31 ve sloupci „g“"),
                                                 QString::fromUtf8("😀"));
    QTest::newRow("lone surrogate in remark")
        << -1 << 16 << 2 << QString(QChar(0xd83d))
        << foreign.arg(QString::fromUtf8("buňka dne 1 ve sloupci „Poznámka“"),
                       QString(QChar(0xd83d)));
    QTest::newRow("sum row omega")
        << -1 << 5 << int(GridModel::SumRow) << QString::fromUtf8("Ω")
        << foreign.arg(QString::fromUtf8("buňka řádku „Suma“ ve sloupci „r“"),
                       QString::fromUtf8("Ω"));
    QTest::newRow("average row ;")
        << -1 << 16 << int(GridModel::AverageRow) << "50,0%;"
        << semicolon.arg(QString::fromUtf8("buňka řádku „Prům.“ ve sloupci „Poznámka“"));
    QTest::newRow("separator row ;")
        << -1 << 0 << int(GridModel::SeparatorRow) << ";"
        << semicolon.arg(QString::fromUtf8("buňka oddělovacího řádku ve sloupci „Den“"));
    // The column is called „U“ although the caption cell now holds "U;". The name in the message
    // thus does not come from the cell that is being refused.
    QTest::newRow("caption ;") << -1 << 1 << 0 << "U;"
                               << semicolon.arg(
                                      QString::fromUtf8("buňka záhlaví tabulky ve sloupci „U“"));
    // A label has no other name to be known by, so here the message quotes the changed text
    // itself, with its semicolon.
    QTest::newRow("label ;") << -2 << 6 << 0 << QString::fromUtf8("Přístroj;")
                             << semicolon.arg(QString::fromUtf8("popisek „Přístroj;“"));
}

void TestStorageWrite::valueRefused() {
    QFETCH(int, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    HeaderLabels labels = FormHeaderLabels;
    GridModel grid;
    fillStartTexts(grid);
    if (field >= 0)
        header.values[field] = value;
    else if (field == -1)
        grid.setText(column, row, value);
    else
        labels.captions[column] = value;
    // checkValues and prepare must report the same value in the same words. This shows that
    // prepare makes the check itself and that a caller need not run checkValues first.
    QCOMPARE(errorOf([&] { protocolfile::checkValues(header, labels, grid); }), message);
    QCOMPARE(errorOf([&] { protocolfile::prepare(header, labels, grid); }), message);
}

void TestStorageWrite::firstBadValueInFileOrderIsNamed() {
    // The remark of day 1 is on line 3, observer 1 on line 12: the remark
    // comes first although the header is checked field by field too.
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Observer1] = QStringLiteral("a;b");
    GridModel grid;
    fillStartTexts(grid);
    // Row 2 is day 1. The two bad values also differ in kind, a foreign character here and a
    // semicolon in the observer, so the message shows which was found first and that one kind is
    // not looked for ahead of the other.
    grid.setText(16, 2, QString::fromUtf8("Ω"));
    QCOMPARE(errorOf([&] { protocolfile::checkValues(header, FormHeaderLabels, grid); }),
             QString::fromUtf8("Protokol nelze uložit: buňka dne 1 ve sloupci „Poznámka“ obsahuje "
                               "znak „Ω“, který nelze zapsat v kódování Windows-1250."));
}

void TestStorageWrite::lineBound_data() {
    // The values put on the line, each of "x" (header field f >= 0, or the
    // cell (column, row) for f = -1), the longest made so long that the line
    // is `length` bytes; the message when the save refuses it.
    QTest::addColumn<int>("line");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    const int bound = MaxLineBytes;
    const QString tooLong = QString::fromUtf8(
        "Protokol nelze uložit: řádek %1 souboru by byl delší než 32767 znaků; nejdelší je na "
        "něm %2.");
    const int station = ProtocolHeader::StationName;
    QTest::newRow("station name at the bound")
        << 1 << QList<int>{station} << QList<int>{0} << QList<int>{0} << bound << QString();
    QTest::newRow("station name one over")
        << 1 << QList<int>{station} << QList<int>{0} << QList<int>{0} << bound + 1
        << tooLong.arg(1).arg(QString::fromUtf8("pole „Hvězdárna (stanice)“"));
    QTest::newRow("remark of day 25 at the bound")
        << 27 << QList<int>{-1} << QList<int>{16} << QList<int>{26} << bound << QString();
    QTest::newRow("remark of day 25 one over")
        << 27 << QList<int>{-1} << QList<int>{16} << QList<int>{26} << bound + 1
        << tooLong.arg(27).arg(QString::fromUtf8("buňka dne 25 ve sloupci „Poznámka“"));
    // Line 12 holds day 10 and the first observer; the longer is named.
    const int observer = ProtocolHeader::Observer1;
    QTest::newRow("observer 1 the longer of two")
        << 12 << QList<int>{-1, observer} << QList<int>{16, 0} << QList<int>{11, 0} << bound + 1
        << tooLong.arg(12).arg(QString::fromUtf8("pole „pozorovatel č.1“"));
    QTest::newRow("remark of day 10 the longer of two")
        << 12 << QList<int>{observer, -1} << QList<int>{0, 16} << QList<int>{0, 11} << bound + 1
        << tooLong.arg(12).arg(QString::fromUtf8("buňka dne 10 ve sloupci „Poznámka“"));
}

void TestStorageWrite::lineBound() {
    QFETCH(int, line);
    QFETCH(QList<int>, fields);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);
    QFETCH(int, length);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    GridModel grid;
    fillStartTexts(grid);
    // Puts value i where its lists say, into the header field or into the grid cell. It works on
    // the test's own header and grid, so each call replaces what an earlier one put in that place.
    const auto put = [&](qsizetype i, const QString &value) {
        if (fields[i] >= 0)
            header.values[fields[i]] = value;
        else
            grid.setText(columns[i], rows[i], value);
    };
    // Every value but the last one of 100 characters; the last fills the line.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        put(i, QString(100, u'x'));
    // The last value is emptied first so that the line can be measured without it. If the rest
    // takes 150 characters, for example, the value gets length - 150. Text of the start sheet left
    // in that place would be counted in the rest and make the line too short.
    put(fields.size() - 1, QString());
    const qsizetype others = protocolfile::lines(header, FormHeaderLabels, grid)[line - 1].size();
    put(fields.size() - 1, QString(length - others, u'x'));
    // Confirms that the line has exactly the wanted length, without its line end. Otherwise a row
    // meant to lie at the bound or one over it could pass for the wrong reason. Characters and
    // bytes are the same number here, as each character is written as one byte.
    QCOMPARE(protocolfile::lines(header, FormHeaderLabels, grid)[line - 1].size(),
             qsizetype(length));

    // Rows one over the bound end here with their message. Those at the bound go on, since a line
    // that the save accepts must also be one that the reader takes.
    if (!message.isEmpty()) {
        QCOMPARE(errorOf([&] { protocolfile::prepare(header, FormHeaderLabels, grid); }), message);
        return;
    }
    // Saved at the bound, the file is reopened as it was saved.
    protocolfile::Prepared prepared;
    QCOMPARE(errorOf([&] { prepared = protocolfile::prepare(header, FormHeaderLabels, grid); }),
             QStringLiteral("<no error>"));
    ProtocolReader reader;
    CorrectionData data;
    QCOMPARE(errorOf([&] { data = reader.parse(prepared.bytes, QStringLiteral("p.csv")); }),
             QStringLiteral("<no error>"));
    QCOMPARE(data.header.values, header.values);
    // The reader's data counts by day and the grid by row, hence day on one side and day + 1 on
    // the other. All 31 remarks are compared, so the long line may not disturb its neighbours
    // either.
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(data.cell(16, day), grid.text(16, day + 1));
}

// The counterpart of the refusals: characters beyond ASCII that the code page does have must reach
// the file as their single bytes, from a header field and from a cell alike.
void TestStorageWrite::windows1250ValuesAccepted() {
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = QString::fromUtf8("Hvězdárna „Łomża“ €");
    GridModel grid;
    fillStartTexts(grid);
    grid.setText(16, 2, QString::fromUtf8("slabý opar, ß"));
    const protocolfile::Prepared prepared = protocolfile::prepare(header, FormHeaderLabels, grid);
    // Lines end in \r\n and the split takes away only the \n, so each expected line below still
    // ends in \r.
    const QList<QByteArray> lines = prepared.bytes.split('\n');
    // The literal is broken after \xbf on purpose. A hex escape takes in every hex digit that
    // follows, so with the "a" directly behind it the compiler would read one longer number
    // instead of the byte and the letter.
    QCOMPARE(lines[0], QByteArray("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;"
                                  "Pozn\xe1mka;;Hv\xeczd\xe1rna (stanice)  ;Hv\xeczd\xe1rna "
                                  "\x84\xa3om\xbf"
                                  "a\x93 \x80;\r"));
    QCOMPARE(lines[2], QByteArray("1;;;;;;;;;;;;;;;;slab\xfd opar, \xdf;;Adresa    (stanice);;\r"));
}

void TestStorageWrite::writeCreatesAndReplaces() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("201801_000.csv"));
    // 50 times 8 bytes make 400, against 9 bytes for the second content. Writing over the old file
    // without cutting it off would leave 391 old bytes, which the comparison would show.
    const QByteArray longer = QByteArray("first;\r\n").repeated(50);
    writeFileSafely(path, longer);
    QCOMPARE(readBytes(path), longer);
    // Replacing leaves nothing of the longer content behind.
    const QByteArray shorter("second;\r\n");
    writeFileSafely(path, shorter);
    QCOMPARE(readBytes(path), shorter);
    // Hidden entries are listed too, so a temporary file left behind by either write would be
    // found even if its name begins with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("201801_000.csv")});
}

// Each row makes the write fail at a different point. The old file need not be the target: in the
// first row it lies in the temporary directory itself, while the target is in a directory that
// does not exist. In the last row the name has 254 characters, and common file systems allow 255.
void TestStorageWrite::failedWriteKeepsOldFile_data() {
    QTest::addColumn<QString>("target"); // relative to the temporary directory
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("oldFile"); // empty: none
    QTest::newRow("directory missing") << "none/201801_000.csv"
                                       << ""
                                       << "201801_000.csv";
    QTest::newRow("target is a directory") << "201801_000.csv"
                                           << "201801_000.csv"
                                           << "";
    QTest::newRow("path through a file") << "201801_000.csv/x.csv"
                                         << ""
                                         << "201801_000.csv";
    // The old file's name is as long as names may be; the temporary file that
    // would take its place needs a longer one, so the replacement fails after
    // the new content was written.
    QTest::newRow("replacement fails") << QString(250, u'a') + QStringLiteral(".csv") << ""
                                       << QString(250, u'a') + QStringLiteral(".csv");
}

void TestStorageWrite::failedWriteKeepsOldFile() {
    QFETCH(QString, target);
    QFETCH(QString, directory);
    QFETCH(QString, oldFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old;\xe8;\r\nsecond;\r\n");
    if (!directory.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(directory));
    if (!oldFile.isEmpty())
        QVERIFY(writeBytes(dir.filePath(oldFile), old));
    // The listing is taken after the setup and before the write, so it already holds the directory
    // and the old file. Anything the failed write adds or removes shows as a difference at the
    // end.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString path = dir.filePath(target);
    const QString message = errorOf([&] { writeFileSafely(path, QByteArray("new;\r\n")); });
    // Only the beginning of the message is fixed. The rest is the system's own text, which differs
    // by platform and language, so the test asks only that there is some.
    const QString lead = QString::fromUtf8("Soubor „%1“ nelze zapsat: ").arg(path);
    QVERIFY2(message.startsWith(lead), qPrintable(message));
    QVERIFY2(message.size() > lead.size(), "the system's error text is missing");

    if (!oldFile.isEmpty())
        QCOMPARE(readBytes(dir.filePath(oldFile)), old);
    // No temporary file is left behind either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

// Only a file counts as existing, whatever its size. A directory with a file's name does not,
// although the path is taken and a write to it fails.
void TestStorageWrite::fileExistsTest_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "201801_000.csv" << true;
    QTest::newRow("empty file") << "empty.csv" << true;
    QTest::newRow("directory") << "dir.csv" << false;
    QTest::newRow("nothing") << "none.csv" << false;
}

// All three entries are made for every row and only one is asked about, so the answer must depend
// on the path given and not on what else is in the directory.
void TestStorageWrite::fileExistsTest() {
    QFETCH(QString, entry);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("201801_000.csv")), "x;\r\n"));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("empty.csv")), QByteArray()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir.csv")));
    QCOMPARE(fileExists(dir.filePath(entry)), exists);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The .moc file
// has to be included after the class because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestStorageWrite)
#include "tst_storage_write.moc"
