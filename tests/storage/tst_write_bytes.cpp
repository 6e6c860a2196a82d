// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a save writes: the Windows-1250 codec, the lines of a sheet, and
// the values and lines the file cannot hold.
#include "common/errors.h"
#include "common/files.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

// Checks the way from a header, its labels and a grid to the bytes of a sheet, without a user
// interface. The codec tests come first, since the later tests expect text as Windows-1250 bytes.
// The sheet tests start from startHeader and fillStartTexts, change a few values, and hand the
// result to protocolfile for the lines, the check of values or the finished name and bytes. Qt
// Test runs the private slots as tests and feeds a slot the rows of its _data partner. The tests
// build their own header and grid, so none depends on what another left behind.
class TestWriteBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codecAgreesWithQtsConverter();
    void codecConverts_data();
    void codecConverts();
    void codecKnowsItsCharacters_data();
    void codecKnowsItsCharacters();
    void codecRefusesRatherThanSubstitutes();

    void startSheetBytes();
    void shortMonthStillWritesAllRows();
    void valueRefused_data();
    void valueRefused();
    void firstBadValueInFileOrderIsNamed();
    void lineBound_data();
    void lineBound();
    void windows1250ValuesAccepted();
};

void TestWriteBytes::codecAgreesWithQtsConverter() {
    // Qt has the code page only where it is built with ICU; the program's own
    // table must give what that converter gives, in both directions.
    QStringDecoder qtDecoder("windows-1250");
    QStringEncoder qtEncoder("windows-1250");
    if (!qtDecoder.isValid() || !qtEncoder.isValid())
        QSKIP("Qt has no Windows-1250 converter here to compare with");
    // One decoder can serve this loop because the code page has one byte per character, so nothing
    // is carried over from one call to the next.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString qtCharacter = qtDecoder.decode(byte);
        QCOMPARE(cp1250::decode(byte), qtCharacter);
        QCOMPARE(cp1250::encode(qtCharacter), byte);
    }
    // Every other character: the table has a byte for it exactly when Qt's
    // converter encodes it to one byte that decodes back to it.
    int encodable = 0;
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int c = 0; c < 0x10000; ++c) {
        const QChar character(static_cast<char16_t>(c));
        if (character.isSurrogate()) {
            QVERIFY(!cp1250::canEncode(character));
            continue;
        }
        // Converters keep state between calls, the error flag included. A fresh pair per character
        // keeps one failure from marking the characters after it as failed too.
        QStringEncoder encoder("windows-1250");
        QStringDecoder decoder("windows-1250");
        const QByteArray bytes = encoder.encode(QString(character));
        // An encoder may put a substitute for a character it lacks, so a single byte proves
        // nothing by itself. A substitute such as "?" decodes to "?" and not to the character
        // asked about, which the comparison catches.
        const bool qtHasIt =
            !encoder.hasError() && bytes.size() == 1 && decoder.decode(bytes) == QString(character);
        QCOMPARE(cp1250::canEncode(character), qtHasIt);
        encodable += qtHasIt ? 1 : 0;
    }
    // Each counted character has a byte that decodes back to it, so no two share one. A count of
    // 256 therefore means that all byte values are in use.
    QCOMPARE(encodable, 256);
}

// Each row has to hold in both directions, so a text belongs here only if its bytes give exactly
// the same text back.
void TestWriteBytes::codecConverts_data() {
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
    // Qt treats a null and an empty string as equal, so the row accepts either as the decoded
    // result.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestWriteBytes::codecConverts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1250::encode(text), bytes);
    QCOMPARE(cp1250::decode(bytes), text);
}

// firstBad is an index in UTF-16 units, with -1 when the whole text can be encoded. In "abΩ" the
// characters at 0 and 1 pass, so the expected index is 2.
void TestWriteBytes::codecKnowsItsCharacters_data() {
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
    // The emoji takes two UTF-16 units, at 1 and 2; the index is that of the first half.
    QTest::newRow("emoji pair") << QString::fromUtf8("a😀") << false << 1;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << false << 0;
}

void TestWriteBytes::codecKnowsItsCharacters() {
    QFETCH(QString, text);
    QFETCH(bool, encodable);
    QFETCH(int, firstBad);
    // This asks about the whole string, while the last check asks about the single character at
    // firstBad. The three answers must agree, because a save relies on them to refuse a text and
    // to name the character.
    QCOMPARE(cp1250::canEncode(QStringView(text)), encodable);
    QCOMPARE(cp1250::firstUnencodable(text), qsizetype(firstBad));
    if (firstBad >= 0)
        QCOMPARE(cp1250::canEncode(text[firstBad]), false);
}

void TestWriteBytes::codecRefusesRatherThanSubstitutes() {
    // Every byte has a character and comes back as itself.
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    QCOMPARE(cp1250::encode(cp1250::decode(all)), all);

    QCOMPARE(errorOf([] { cp1250::encode(QString::fromUtf8("aΩb")); }),
             QString::fromUtf8("Znak „Ω“ nelze zapsat v kódování Windows-1250."));
    // The message quotes the emoji whole, although its two halves are separate units in the
    // string. Quoting only the first unit would show the user a broken character.
    QCOMPARE(errorOf([] { cp1250::encode(QString::fromUtf8("x😀")); }),
             QString::fromUtf8("Znak „😀“ nelze zapsat v kódování Windows-1250."));
    // A lone surrogate is what Qt's converter drops without any error.
    QCOMPARE(errorOf([] { cp1250::encode(QString(QChar(0xdc00))); }),
             QString::fromUtf8("Znak „") + QChar(0xdc00) +
                 QString::fromUtf8("“ nelze zapsat v kódování Windows-1250."));
}

void TestWriteBytes::startSheetBytes() {
    GridModel grid;
    fillStartTexts(grid);
    const protocolfile::Prepared prepared =
        protocolfile::prepare(startHeader(), FormHeaderLabels, grid);
    QCOMPARE(prepared.fileName, QStringLiteral("201801_000.csv"));
    QCOMPARE(prepared.bytes, StartSheetFile);

    TEMP_FOLDER(dir);
    const QString path = protocolfile::filePath(dir.path(), prepared.fileName);
    QCOMPARE(path, dir.path() + QStringLiteral("/201801_000.csv"));
    writeFileSafely(path, prepared.bytes);
    QCOMPARE(readBytes(path), StartSheetFile);
}

void TestWriteBytes::shortMonthStillWritesAllRows() {
    // February 2019 as the grid shows it: day numbers 29 to 31 empty, but a
    // value left in day 30 is still written as the grid holds it.
    GridModel grid;
    fillStartTexts(grid);
    // Day d stands in grid row d + 1, so days 29 to 31 are rows 30 to 32; column 0 holds the day
    // number.
    for (int day = 29; day <= 31; ++day)
        grid.setText(0, day + 1, QString());
    grid.setText(3, 31, QStringLiteral("7"));
    // The sum and the average are set by hand because the lines show what the grid holds; the
    // writer is not expected to work them out.
    grid.setText(3, GridModel::SumRow, QStringLiteral("7"));
    grid.setText(3, GridModel::AverageRow, QStringLiteral("7,0"));
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Month] = QStringLiteral("2");
    header[ProtocolHeader::Year] = QStringLiteral("2019");

    const QStringList lines = protocolfile::lines(header, FormHeaderLabels, grid);
    // The number of lines does not follow the length of the month: the header fields sit at fixed
    // lines beside the days, so a dropped row would shift what comes after it.
    QCOMPARE(lines.size(), 37);
    // Index i is line i + 1 of the file and matches grid row i. Day 3 is row 4, and the month
    // shares its line.
    QCOMPARE(lines[4], QString::fromUtf8("3;;;;;;;;;;;;;;;;;;Za měsíc:;2;"));
    QCOMPARE(lines[5], QStringLiteral("4;;;;;;;;;;;;;;;;;;Rok:;2019;"));
    // A line with no header field beside it ends after the semicolon of the last column. The lines
    // compared here carry no line ending; that appears only in the prepared bytes.
    QCOMPARE(lines[29], QStringLiteral("28;;;;;;;;;;;;;;;;;"));
    QCOMPARE(lines[30], QStringLiteral(";;;;;;;;;;;;;;;;;"));
    QCOMPARE(lines[31], QStringLiteral(";;;7;;;;;;;;;;;;;;"));
    QCOMPARE(lines[32], QStringLiteral(";;;;;;;;;;;;;;;;;"));
    QCOMPARE(lines[34], QStringLiteral("Suma;;;7;;;;;;;;;;;;;;"));
    QCOMPARE(lines[35], QString::fromUtf8("Prům.;;;7,0;;;;;;;;;;;;;;"));
    // The month "2" is padded to two digits in the name, while the line above keeps it as it was
    // typed.
    QCOMPARE(protocolfile::fileName(header), QStringLiteral("201902_000.csv"));
}

void TestWriteBytes::valueRefused_data() {
    // field >= 0: that header field; -1: the cell (column, row); -2: the label
    // of line column + 1.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString semicolon = QString::fromUtf8(
        "Protokol nelze uložit: %1 obsahuje znak „;“, který v souboru odděluje pole.");
    // Passing both strings to one arg call fills %1 and %2 in a single pass, so a percent sign in
    // the first cannot be taken for a marker.
    const QString foreign = QString::fromUtf8("Protokol nelze uložit: %1 obsahuje znak „%2“, "
                                              "který nelze zapsat v kódování Windows-1250.");
    const QString lineBreak = QString::fromUtf8("Protokol nelze uložit: %1 obsahuje konec řádku.");

    // For a header field the column and row are not read, hence the zeros. The message gives the
    // caption without the two blanks that follow it in the file.
    QTest::newRow("station name ;")
        << int(ProtocolHeader::StationName) << 0 << 0 << "A;B"
        << semicolon.arg(QString::fromUtf8("pole „Hvězdárna (stanice)“"));
    QTest::newRow("contact omega")
        << int(ProtocolHeader::Contact) << 0 << 0 << QString::fromUtf8("tel Ω")
        << foreign.arg(QString::fromUtf8("pole „tel..   email“"), QString::fromUtf8("Ω"));
    QTest::newRow("instrument ;") << int(ProtocolHeader::Instrument) << 0 << 0 << "Refraktor;"
                                  << semicolon.arg(QString::fromUtf8("pole „Přístroj:“"));
    // A line feed or a carriage return alone is enough for a refusal, as this row and the next
    // show; either would break the sheet's line structure.
    QTest::newRow("method line break") << int(ProtocolHeader::Method) << 0 << 0 << "a\nb"
                                       << lineBreak.arg(QString::fromUtf8("pole „Metoda:“"));
    QTest::newRow("aperture carriage return")
        << int(ProtocolHeader::Aperture) << 0 << 0 << "150\r"
        << lineBreak.arg(QString::fromUtf8("pole „Průměr mm:“"));
    // The observers are consecutive fields, so Observer1 + 2 is the third one.
    QTest::newRow("observer 3 ;") << int(ProtocolHeader::Observer1 + 2) << 0 << 0
                                  << QString::fromUtf8("Novák;Jan")
                                  << semicolon.arg(QString::fromUtf8("pole „pozorovatel č.3“"));
    QTest::newRow("observer 9 han")
        << int(ProtocolHeader::Observer9) << 0 << 0 << QString::fromUtf8("王")
        << foreign.arg(QString::fromUtf8("pole „pozorovatel č.9“"), QString::fromUtf8("王"));
    // Row 6 is day 5. A day cell is named by its day and its column caption, which the user can
    // find on the form, and not by row and column numbers.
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
    // The rows below the days have no day number, so the message names them by their label, or as
    // the separating row where there is none.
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
    // Row 0 holds the column captions. They are written to the file too, so they are checked like
    // other cells.
    QTest::newRow("caption ;") << -1 << 1 << 0 << "U;"
                               << semicolon.arg(
                                      QString::fromUtf8("buňka záhlaví tabulky ve sloupci „U“"));
    QTest::newRow("label ;") << -2 << 6 << 0 << QString::fromUtf8("Přístroj;")
                             << semicolon.arg(QString::fromUtf8("popisek „Přístroj;“"));
}

void TestWriteBytes::valueRefused() {
    QFETCH(int, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    // A copy, so that a changed caption stays in this row and the shared labels are untouched.
    HeaderLabels labels = FormHeaderLabels;
    GridModel grid;
    fillStartTexts(grid);
    if (field >= 0)
        header.values[field] = value;
    else if (field == -1)
        grid.setText(column, row, value);
    else
        labels.captions[column] = value;
    // The check alone and the full preparation must refuse with the same message, so a caller can
    // check early without the user later reading a different reason.
    QCOMPARE(errorOf([&] { protocolfile::checkValues(header, labels, grid); }), message);
    QCOMPARE(errorOf([&] { protocolfile::prepare(header, labels, grid); }), message);
}

void TestWriteBytes::firstBadValueInFileOrderIsNamed() {
    // The remark of day 1 is on line 3, observer 1 on line 12: the remark
    // comes first although the header is checked field by field too.
    ProtocolHeader header = startHeader();
    // The two values are bad in different ways, a separator here and a character outside the code
    // page in the remark. The order must therefore follow the file and not the kind of fault.
    header[ProtocolHeader::Observer1] = QStringLiteral("a;b");
    GridModel grid;
    fillStartTexts(grid);
    grid.setText(16, 2, QString::fromUtf8("Ω"));
    QCOMPARE(errorOf([&] { protocolfile::checkValues(header, FormHeaderLabels, grid); }),
             QString::fromUtf8("Protokol nelze uložit: buňka dne 1 ve sloupci „Poznámka“ obsahuje "
                               "znak „Ω“, který nelze zapsat v kódování Windows-1250."));
}

void TestWriteBytes::lineBound_data() {
    // The values put on the line, each of "x" (header field f >= 0, or the
    // cell (column, row) for f = -1), the longest made so long that the line
    // is `length` bytes; the message when the save refuses it.
    QTest::addColumn<int>("line");
    // The three lists run in parallel: entry i of each describes one value. An empty message means
    // that the line must be accepted.
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    const int bound = MaxLineBytes;
    // Filled by two arg calls in turn: each replaces the lowest marker left, so the line number
    // goes to %1 and the name of the value to %2.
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
    // The order in the lists decides the lengths: the last entry fills the line and the one before
    // it gets 100 characters. The next row swaps them, so the name in the message has to change
    // too.
    QTest::newRow("observer 1 the longer of two")
        << 12 << QList<int>{-1, observer} << QList<int>{16, 0} << QList<int>{11, 0} << bound + 1
        << tooLong.arg(12).arg(QString::fromUtf8("pole „pozorovatel č.1“"));
    QTest::newRow("remark of day 10 the longer of two")
        << 12 << QList<int>{observer, -1} << QList<int>{0, 16} << QList<int>{0, 11} << bound + 1
        << tooLong.arg(12).arg(QString::fromUtf8("buňka dne 10 ve sloupci „Poznámka“"));
}

void TestWriteBytes::lineBound() {
    QFETCH(int, line);
    QFETCH(QList<int>, fields);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);
    QFETCH(int, length);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    GridModel grid;
    fillStartTexts(grid);
    const auto put = [&](qsizetype i, const QString &value) {
        if (fields[i] >= 0)
            header.values[fields[i]] = value;
        else
            grid.setText(columns[i], rows[i], value);
    };
    // Every value but the last one of 100 characters; the last fills the line.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        put(i, QString(100, u'x'));
    // The last value is emptied first so that a text from the start sheet is not counted among the
    // others.
    put(fields.size() - 1, QString());
    const qsizetype others = protocolfile::lines(header, FormHeaderLabels, grid)[line - 1].size();
    // One "x" is one character and one byte, so the difference is exact. If the rest of the line
    // took 140 and length were 1000, the value would get 860.
    put(fields.size() - 1, QString(length - others, u'x'));
    QCOMPARE(protocolfile::lines(header, FormHeaderLabels, grid)[line - 1].size(),
             qsizetype(length));

    // Rows over the bound end here; the reopening below makes sense only for a sheet that was
    // accepted.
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
    // the other.
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(data.cell(16, day), grid.text(16, day + 1));
}

void TestWriteBytes::windows1250ValuesAccepted() {
    ProtocolHeader header = startHeader();
    // The letters Ł and ż, the quotes and the euro sign are not Czech letters but have a byte in
    // the code page, so they must pass.
    header[ProtocolHeader::StationName] = QString::fromUtf8("Hvězdárna „Łomża“ €");
    GridModel grid;
    fillStartTexts(grid);
    // The comma is allowed: only the semicolon separates fields, and the file has no quoting that
    // would need more.
    grid.setText(16, 2, QString::fromUtf8("slabý opar, ß"));
    const protocolfile::Prepared prepared = protocolfile::prepare(header, FormHeaderLabels, grid);
    // Splitting at the line feed leaves the carriage return at the end of each line, so the
    // expected texts end in \r.
    const QList<QByteArray> lines = prepared.bytes.split('\n');
    // The literal is broken after \xbf because a hex escape takes all hex digits that follow; with
    // the "a" directly behind it the compiler would read \xbfa.
    QCOMPARE(lines[0], QByteArray("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;"
                                  "Pozn\xe1mka;;Hv\xeczd\xe1rna (stanice)  ;Hv\xeczd\xe1rna "
                                  "\x84\xa3om\xbf"
                                  "a\x93 \x80;\r"));
    QCOMPARE(lines[2], QByteArray("1;;;;;;;;;;;;;;;;slab\xfd opar, \xdf;;Adresa    (stanice);;\r"));
}

// Starts a QCoreApplication only, so the test runs where there is no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWriteBytes)
#include "tst_write_bytes.moc"
