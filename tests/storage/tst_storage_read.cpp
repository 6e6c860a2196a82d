// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "platform/dirlisting.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/lastheader.h"
#include "storage/protocolcodec.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"
#include "storage/protocoltext.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// A protocol of February 2019 as an earlier version of the program saved it,
// typed in by hand: Windows-1250, CR LF, day numbers 29 to 31 empty, sums and
// averages with the decimal comma.
const QByteArray EarlierFile =
    QByteArrayLiteral(
        "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;;"
        "Hv\xeczd\xe1rna (stanice)  ;Lidov\xe1 hv\xeczd\xe1rna \x8e\xef\xe1rek;\r\n"
        ";h;m;;;;;;;;rS;rJ;;;;;;;\xe8\xedslo (stanice);042;\r\n"
        "1;8;30;2;5;25;1;2;12;;1;1;;;3;1;Z\xe1voj v oblaku;;Adresa    (stanice);"
        "Na Kope\xe8ku 7 \x8e\xef\xe1rek;\r\n"
        "2;;;;;;;;;;;;;;;;;;tel..   email;123 456 789   hvezdarna@example.cz;\r\n"
        "3;;;;;;;;;;;;;;;;;;Za m\xecs\xed"
        "c:;2;\r\n"
        "4;;;;;;;;;;;;;;;;;;Rok:;2019;\r\n"
        "5;9;5;1;3;13;0;0;0;;1;0;;;2;2;;;P\xf8\xedstroj:;Reflektor - zrcadlov\xfd;\r\n"
        "6;;;;;;;;;;;;;;;;;;Pr\xf9m\xecr mm:;150;\r\n"
        "7;;;;;;;;;;;;;;;;;;Ohnisko v mm:;1200;\r\n"
        "8;;;;;;;;;;;;;;;;;;Okul\xe1r v mm:;25;\r\n"
        "9;;;;;;;;;;;;;;;;;;Metoda:;Vizu\xe1ln\xec;\r\n"
        "10;;;;;;;;;;;;;;;;;;Pozorovatel\xe9:;\xd8"
        "eho\xf8 \x8a\x9d"
        "astn\xfd;\r\n"
        "11;;;;;;;;;;;;;;;;;;;Dvo\xf8\xe1kov\xe1 Ji\xf8ina;\r\n"
        "12;;;;;;;;;;;;;;;;;;;Nov\xe1\xe8"
        "ek Ond\xf8"
        "ej;\r\n") +
    UnobservedDays13To27 +
    QByteArrayLiteral("28;14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      "Suma;;;3;8;38;1;2;12;;2;1;;;9;;;\r\n"
                      "Pr\xf9m.;;;1,0;2,7;12,7;0,3;0,7;4,0;;0,7;0,3;;;3,0;;10,7%;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n");

ProtocolHeader earlierHeader() {
    ProtocolHeader h;
    h.values = {QString::fromUtf8("Lidová hvězdárna Žďárek"),
                QStringLiteral("042"),
                QString::fromUtf8("Na Kopečku 7 Žďárek"),
                QStringLiteral("123 456 789   hvezdarna@example.cz"),
                QStringLiteral("2"),
                QStringLiteral("2019"),
                QString::fromUtf8("Reflektor - zrcadlový"),
                QStringLiteral("150"),
                QStringLiteral("1200"),
                QStringLiteral("25"),
                QString::fromUtf8("Vizuálně"),
                QString::fromUtf8("Řehoř Šťastný"),
                QString::fromUtf8("Dvořáková Jiřina"),
                QString::fromUtf8("Nováček Ondřej"),
                {},
                {},
                {},
                {},
                {},
                {}};
    return h;
}

// Columns 1 to 16 of the three observed days of the earlier file.
QStringList earlierDay(int day) {
    switch (day) {
    case 1:
        return QString::fromUtf8("8;30;2;5;25;1;2;12;;1;1;;;3;1;Závoj v oblaku").split(u';');
    case 5:
        // The ";" at the end matters: split then yields an empty 16th entry, the missing remark,
        // and the callers index all 16.
        return QStringLiteral("9;5;1;3;13;0;0;0;;1;0;;;2;2;").split(u';');
    case 28:
        return QStringLiteral("14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar").split(u';');
    default:
        // Days without an observation, and days past the end of the month, still give 16 entries,
        // so that expected[column - 1] is valid for each day from 1 to 31.
        return QStringList(16, QString());
    }
}

// The lines a save writes, including values the save now refuses: that is how
// an earlier version wrote a ";" inside a value.
QByteArray unguardedFile(const ProtocolHeader &header, const GridModel &grid) {
    // The lines are encoded directly, without protocolfile::prepare, which roundTrip uses. That is
    // how a value with a ";" or a month such as "13" gets into a file for the reader to deal with.
    return protocolfile::encodeLines(protocolfile::lines(header, FormHeaderLabels, grid));
}

// The file with field `field` (from 1) of line `line` (from 1) made of `fill`
// so long that the line's text is `length` bytes; a line beyond the file's
// last is added, with empty lines before it. Every line is then ended by
// `lineEnd`, and `unended` takes the last LF off. The long field is put into
// *longField.
QByteArray withLongLine(const QByteArray &bytes, int line, int field, qsizetype length, char fill,
                        const QByteArray &lineEnd, bool unended, QByteArray *longField) {
    QList<QByteArray> lines = bytes.split('\n');
    // The split leaves an empty piece behind the final LF. Kept, it would count as one more line
    // and get a line end of its own below.
    lines.removeLast(); // after the last LF
    for (QByteArray &l : lines)
        l.chop(1); // its CR
    while (lines.size() < line)
        lines.append(QByteArray());
    QList<QByteArray> fields = lines[line - 1].split(';');
    // The bytes of the line outside the chosen field, its ";" included. For a line of 50 bytes
    // with a field of 10, others is 40, and a wanted length of 100 gives 60 fill bytes. The length
    // must not be smaller than others.
    const qsizetype others = lines[line - 1].size() - fields[field - 1].size();
    fields[field - 1] = QByteArray(length - others, fill);
    *longField = fields[field - 1];
    lines[line - 1] = fields.join(';');
    QByteArray file = lines.join(lineEnd) + lineEnd;
    // Only one byte goes. With CR LF the CR stays behind as the last byte of the file, which is
    // the case the rows with an unended last line are about.
    if (unended)
        file.chop(1);
    return file;
}

// A protocol file whose first line restores as the given text: the grid's
// caption row, then the header part.
QByteArray markedFile(const QString &mark) {
    return "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;;;" +
           mark.toUtf8() + ";\r\n";
}

// Writes the bytes to path, ten seconds newer than the protocol "a.csv" (its
// station name "a.csv") beside it: the start-up takes the older protocol
// exactly when it passes the file over.
bool writeNewerThanAProtocol(const QTemporaryDir &dir, const QString &path,
                             const QByteArray &bytes) {
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    // The chain stops at the first step that fails, and the caller only sees false. Each time is
    // set after its file is written, since writing would renew it. Ten seconds are well beyond the
    // two-second step in which times count as equal.
    return writeBytes(older, markedFile(QStringLiteral("a.csv"))) && setModified(older, base) &&
           writeBytes(path, bytes) && setModified(path, base.addSecs(10));
}

} // namespace

// Tests reading from the bytes up: the splitting into lines and fields, then ProtocolReader::read,
// which fills a CorrectionData or throws, then readLastHeader, which passes over what it cannot
// use. Many tests put the same file through both readers, since they differ on purpose in how many
// lines they look at and in what they make of a stray ";". The tests share no state; each writes
// into its own temporary folder.
class TestStorageRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineSplitting_data();
    void lineSplitting();
    void fieldSplitting_data();
    void fieldSplitting();

    void earlierFileForCorrection_data();
    void earlierFileForCorrection();
    void earlierFileAtStartUp_data();
    void earlierFileAtStartUp();
    void roundTrip();
    void loadDayRowsReplacesTheSheet();

    void semicolonForCorrection_data();
    void semicolonForCorrection();
    void monthLength_data();
    void monthLength();
    void badMonthOrYearRefused_data();
    void badMonthOrYearRefused();
    void beyondTheTableIgnored();
    void tableEmptiedBetweenReads();
    void missingFileAndReadErrorDiffer();
    void lineBound_data();
    void lineBound();
    void encodingOfAProtocol_data();
    void encodingOfAProtocol();
    void notAProtocol_data();
    void notAProtocol();

    void restoredValue_data();
    void restoredValue();
    void protocolExtension_data();
    void protocolExtension();
    void startUpChoice_data();
    void startUpChoice();
    void startUpPassesOverNamedPipe();
    void startUpFollowsLinks();
    void startUpPassesOverAFileGoneSinceListing();
    void startUpShortFile();
    void startUpSemicolonValue();
};

// A line ends at LF, and one CR directly before that LF belongs to the line end. Each other CR is
// text.
void TestStorageRead::lineSplitting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a;\r\nb;\r\n" << QStringList{"a;", "b;"};
    QTest::newRow("LF") << "a;\nb;\n" << QStringList{"a;", "b;"};
    QTest::newRow("last line unended") << "a;\r\nb;" << QStringList{"a;", "b;"};
    // Of the two CR before the LF only the last belongs to the line end, so the first one stays in
    // the text, as does the one between "a" and "b".
    QTest::newRow("lone CR stays") << "a\rb;\r\r\n" << QStringList{"a\rb;\r"};
    QTest::newRow("CR at the very end stays") << "a;\r" << QStringList{"a;\r"};
    QTest::newRow("empty lines") << "\r\n\n;\n" << QStringList{"", "", ";"};
    // No bytes means no lines, not one empty line. A plain split at LF would give a single empty
    // piece here.
    QTest::newRow("empty file") << "" << QStringList{};
}

// Runs each text through splitLines and again through ParsedProtocol, so that the two ways of
// splitting cannot drift apart.
void TestStorageRead::lineSplitting() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
    // The codec's lines, under a caption row, are the same.
    const QByteArray captions = EarlierFile.left(EarlierFile.indexOf('\n') + 1);
    ParsedProtocol protocol;
    QVERIFY(!protocol.parse(captions + text.toLatin1()).has_value());
    QCOMPARE(protocol.lineCount(), lines.size() + 1);
    for (qsizetype l = 0; l < lines.size(); ++l)
        QCOMPARE(protocol.line(static_cast<int>(l) + 2), lines[l]);
}

// A field exists only when a ";" ends it. That is why "whole" has no field at all and "rest" is
// lost, although line() still hands out the full text.
void TestStorageRead::fieldSplitting_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("ended") << "a;b;" << QStringList{"a", "b"};
    QTest::newRow("text after the last ; dropped") << "a;b;rest" << QStringList{"a", "b"};
    QTest::newRow("empty fields") << ";;x;" << QStringList{"", "", "x"};
    QTest::newRow("no ;") << "whole" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestStorageRead::fieldSplitting() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    // The line as line 2 of a protocol, under the caption row.
    const QByteArray bytes = EarlierFile.left(EarlierFile.indexOf('\n') + 1) + line.toLatin1();
    ParsedProtocol protocol;
    QVERIFY(!protocol.parse(bytes).has_value());
    QStringList read;
    for (int f = 1; f <= protocol.fieldCount(2); ++f)
        read.append(protocol.field(f, 2));
    QCOMPARE(read, fields);
    QCOMPARE(protocol.line(2), line);
}

// The same protocol with three kinds of line end; all of them must read alike. The start-up test
// uses these rows too, so a row added here is tried by both readers.
void TestStorageRead::earlierFileForCorrection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << EarlierFile;
    QTest::newRow("LF only") << QByteArray(EarlierFile).replace("\r\n", "\n");
    QTest::newRow("last line unended") << EarlierFile.chopped(2);
}

// The reading for correction: header, length of the month and the cells of 31 days. Column c of
// day d comes from field c + 1 of line d + 2, because field 1 is the day number and two caption
// lines come first.
void TestStorageRead::earlierFileForCorrection() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stary.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.header.values, earlierHeader().values);
    QCOMPARE(data.daysInMonth, 28);
    for (int day = 1; day <= 31; ++day) {
        // Days 29 to 31 are compared as well; for February 2019 they must be there and be empty.
        const QStringList expected = earlierDay(day);
        for (int column = 1; column <= 16; ++column)
            QCOMPARE(data.cell(column, day), expected[column - 1]);
    }
    // The sums of the file are in the table but not in what is handed back.
    QCOMPARE(reader.parsed().field(4, 35), QStringLiteral("3"));
    QCOMPARE(reader.parsed().field(17, 36), QStringLiteral("10,7%"));
}

void TestStorageRead::earlierFileAtStartUp_data() {
    earlierFileForCorrection_data();
}

// The same bytes as the only protocol in a folder must give the start-up the same header as the
// correction gets, letters and inner blanks included.
void TestStorageRead::earlierFileAtStartUp() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("201902_042.csv")), bytes));
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE(header->values, earlierHeader().values);
}

// Saves a protocol by the way a real save goes, through prepare and writeFileSafely, and reads it
// back with both readers. Every header field is filled, so a value that lands in a neighbour's
// place shows at once.
void TestStorageRead::roundTrip() {
    ProtocolHeader header;
    // The values hold Czech letters, quotation marks and signs that exist in Windows-1250, and the
    // last one has blanks at both ends. None of this may be changed or trimmed on the way.
    header.values = {QString::fromUtf8("Hvězdárna Ďáblice „Ústí“"),
                     QString::fromUtf8("Č01"),
                     QString::fromUtf8("Žižkova 3 Šumperk"),
                     QString::fromUtf8("ťuk@example.cz   +420 555"),
                     QStringLiteral("2"),
                     QStringLiteral("2020"),
                     QString::fromUtf8("Reflektor - zrcadlový"),
                     QString::fromUtf8("150 ů"),
                     QString::fromUtf8("1200 ř"),
                     QString::fromUtf8("25 é"),
                     QString::fromUtf8("Projekcí na průměr 25 cm"),
                     QString::fromUtf8("Řehoř Šťastný"),
                     QString::fromUtf8("Ňuňková Ěva"),
                     QString::fromUtf8("Ýpsilon Íra"),
                     QString::fromUtf8("Ďurech Óndra"),
                     QString::fromUtf8("Ťápal Úlehla"),
                     QString::fromUtf8("Ůžasný Ž"),
                     QString::fromUtf8("Čermák Č"),
                     QString::fromUtf8("Łukasz € §"),
                     QString::fromUtf8("  mezery  ")};
    GridModel grid;
    fillStartTexts(grid);
    for (int day = 1; day <= 31; ++day) {
        // Day times 100 plus column makes each cell unique: day 2, column 3 holds "203". A cell
        // shifted by a row or a column can therefore not pass by chance.
        for (int column = 1; column <= 15; ++column)
            grid.setText(column, day + 1, QString::number(day * 100 + column));
        grid.setText(16, day + 1, QString::fromUtf8("den %1: žluťoučký kůň, „úpěl“").arg(day));
    }

    const protocolfile::Prepared prepared = protocolfile::prepare(header, FormHeaderLabels, grid);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = protocolfile::filePath(dir.path(), prepared.fileName);
    writeFileSafely(path, prepared.bytes);
    // The name is built from the year, the month filled up to two digits, and the station's
    // number: "2020", "2" and "Č01" become "202002_Č01.csv". The letter "Č" has to survive in the
    // name too.
    QCOMPARE(QFileInfo(path).fileName(), QString::fromUtf8("202002_Č01.csv"));

    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.header.values, header.values);
    QCOMPARE(data.daysInMonth, 29);
    for (int day = 1; day <= 31; ++day) {
        for (int column = 1; column <= 16; ++column) {
            // February 2020 has 29 days. The grid was filled for 31, but what stood in the rows of
            // days 30 and 31 must not come back.
            const QString expected = day <= 29 ? grid.text(column, day + 1) : QString();
            QCOMPARE(data.cell(column, day), expected);
        }
    }
    const std::optional<ProtocolHeader> restored = readLastHeader(dir.path());
    QVERIFY(restored.has_value());
    QCOMPARE(restored->values, header.values);
}

void TestStorageRead::loadDayRowsReplacesTheSheet() {
    // A 31-day sheet full of values, then a 28-day protocol loaded over it.
    GridModel grid;
    fillStartTexts(grid);
    // Grid rows 2 to 32 are the days 1 to 31, 33 is the separator, 34 and 35 are sums and
    // averages. All are filled so that a cell which loadDayRows forgets to replace keeps its "x"
    // and is found.
    for (int row = 2; row <= 35; ++row) {
        for (int column = 1; column <= 16; ++column)
            grid.setText(column, row, QStringLiteral("x"));
    }
    // The loop above leaves column 0 alone, so the separator row gets its "x" there separately;
    // the check of row 33 starts at column 0.
    grid.setText(0, GridModel::SeparatorRow, QStringLiteral("x"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stary.csv"));
    QVERIFY(writeBytes(path, EarlierFile));
    ProtocolReader reader;
    loadDayRows(grid, reader.read(path));

    for (int column = 0; column <= 16; ++column) {
        QCOMPARE(grid.text(column, 0), ColumnCaptions[column]);
        // Row 33 must be blank again in each column, the first included.
        QCOMPARE(grid.text(column, 33), QString());
    }
    QCOMPARE(grid.text(1, 1), QStringLiteral("h"));
    QCOMPARE(grid.text(11, 1), QStringLiteral("rJ"));
    for (int day = 1; day <= 31; ++day) {
        const QStringList expected = earlierDay(day);
        // The day number stands in column 0. Coming from a longer month, the sheet must lose the
        // numbers 29 to 31 and not only the cells beside them.
        QCOMPARE(grid.text(0, day + 1), day <= 28 ? QString::number(day) : QString());
        for (int column = 1; column <= 16; ++column)
            QCOMPARE(grid.text(column, day + 1), expected[column - 1]);
    }
    QCOMPARE(grid.text(0, 34), QStringLiteral("Suma"));
    QCOMPARE(grid.text(0, 35), QString::fromUtf8("Prům."));
    for (int column = 1; column <= 16; ++column) {
        QCOMPARE(grid.text(column, 34), QString());
        QCOMPARE(grid.text(column, 35), QString());
    }
}

// Each row puts a ";" into one header value or one remark and names the single header value that
// changes by it. With field at -1 the text goes into the remark of the given day; with
// changedField at -1 the header stays whole.
void TestStorageRead::semicolonForCorrection_data() {
    QTest::addColumn<int>("field"); // header field holding the value, or -1
    QTest::addColumn<int>("day");   // day whose remark holds it, or 0
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("changedField");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<QString>("remark"); // remark of that day as read
    // "A;B" fills the fields 20 and 21, and the correction takes field 20 alone. The start-up
    // makes "AB;" of the same line.
    QTest::newRow("station name") << int(ProtocolHeader::StationName) << 0 << "A;B"
                                  << int(ProtocolHeader::StationName) << "A"
                                  << "";
    QTest::newRow("observer 9") << int(ProtocolHeader::Observer9) << 0 << "X;Y;Z"
                                << int(ProtocolHeader::Observer9) << "X"
                                << "";
    // A remark pushes its line's header value out: lines 3 to 12 then give
    // the label, lines 13 to 20 an empty text.
    QTest::newRow("remark of day 1")
        << -1 << 1 << "mlha;opar" << int(ProtocolHeader::StationAddress) << "Adresa    (stanice)"
        << "mlha";
    QTest::newRow("remark of day 9")
        << -1 << 9 << "mlha;opar" << int(ProtocolHeader::Method) << "Metoda:"
        << "mlha";
    QTest::newRow("remark of day 15")
        << -1 << 15 << "mlha;opar" << int(ProtocolHeader::Observer1 + 5) << ""
        << "mlha";
    QTest::newRow("remark of day 25") << -1 << 25 << "mlha;opar" << -1 << ""
                                      << "mlha";
}

void TestStorageRead::semicolonForCorrection() {
    QFETCH(int, field);
    QFETCH(int, day);
    QFETCH(QString, value);
    QFETCH(int, changedField);
    QFETCH(QString, changedTo);
    QFETCH(QString, remark);
    ProtocolHeader header = startHeader();
    // Empty values get a text of their own, such as "hodnota 17" for index 16. Otherwise a value
    // lost through the ";" could not be told from one that was empty from the start.
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        if (header.values[f].isEmpty())
            header.values[f] = QStringLiteral("hodnota %1").arg(f + 1);
    }
    GridModel grid;
    fillStartTexts(grid);
    for (int d = 1; d <= 31; ++d)
        grid.setText(16, d + 1, QStringLiteral("pozn %1").arg(d));
    if (field >= 0)
        header.values[field] = value;
    else
        grid.setText(16, day + 1, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);

    ProtocolHeader expected = header;
    if (changedField >= 0)
        expected.values[changedField] = changedTo;
    QCOMPARE(data.header.values, expected.values);
    for (int d = 1; d <= 31; ++d) {
        // All other days must keep their full remark. As day 31 is among them, the start header
        // has to name a month of 31 days.
        const QString expectedRemark = d == day ? remark : QStringLiteral("pozn %1").arg(d);
        QCOMPARE(data.cell(16, d), expectedRemark);
    }
}

// The days follow from month and year by the Gregorian rule: 2000 is a leap year, 2100 is not. The
// later rows show which spellings of a number are taken besides plain digits.
void TestStorageRead::monthLength_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2019") << "2"
                                   << "2019" << 28;
    QTest::newRow("February 2020") << "2"
                                   << "2020" << 29;
    QTest::newRow("February 2100") << "2"
                                   << "2100" << 28;
    QTest::newRow("February 2000") << "2"
                                   << "2000" << 29;
    // A blank before the number is accepted, while the refusal test below has "2 ", with the blank
    // behind it, as an error.
    QTest::newRow("April, leading blank") << " 4"
                                          << "2018" << 30;
    // A "$" marks a hexadecimal number, so "$C" is 12 and the month has 31 days.
    QTest::newRow("hex December") << "$C"
                                  << "2018" << 31;
    // 0x7E2 is 7 * 256 + 14 * 16 + 2 = 2018. January has 31 days in each year, so this row shows
    // only that the year is accepted.
    QTest::newRow("January, hex year") << "1"
                                       << "0x7E2" << 31;
}

void TestStorageRead::monthLength() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, days);
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Month] = month;
    header[ProtocolHeader::Year] = year;
    GridModel grid;
    fillStartTexts(grid);
    for (int d = 1; d <= 31; ++d)
        grid.setText(3, d + 1, QString::number(d));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.daysInMonth, days);
    // The month is read as a number for its length alone. The header keeps the text as it was
    // typed, "$C" or the leading blank included.
    QCOMPARE(data.header[ProtocolHeader::Month], month);
    // Column 3 holds the day's own number, so the point where the month is cut is seen exactly:
    // for February 2019 day 28 gives "28" and day 29 an empty text.
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(data.cell(3, d), d <= days ? QString::number(d) : QString());
}

// The month has to be a whole number from 1 to 12 and the year a whole number. The message names
// the file and quotes the text as it stood, so "2 " appears with its blank.
void TestStorageRead::badMonthOrYearRefused_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    const QString badMonth =
        QString::fromUtf8("Soubor „p.csv“ nelze načíst: měsíc „%1“ není celé číslo od 1 do 12.");
    const QString badYear =
        QString::fromUtf8("Soubor „p.csv“ nelze načíst: rok „%1“ není celé číslo.");
    QTest::newRow("month 0") << "0"
                             << "2018" << badMonth.arg("0");
    QTest::newRow("month 13") << "13"
                              << "2018" << badMonth.arg("13");
    QTest::newRow("month x") << "x"
                             << "2018" << badMonth.arg("x");
    QTest::newRow("month empty") << ""
                                 << "2018" << badMonth.arg("");
    QTest::newRow("month trailing blank") << "2 "
                                          << "2018" << badMonth.arg("2 ");
    QTest::newRow("year with letter") << "2"
                                      << "20x8" << badYear.arg("20x8");
    QTest::newRow("year empty") << "2"
                                << "" << badYear.arg("");
    // Eleven digits do not fit into a 32-bit number. Such a year must be refused with a message,
    // not wrapped round to some other year.
    QTest::newRow("year too big") << "2"
                                  << "99999999999" << badYear.arg("99999999999");
}

// The file is otherwise in order, so the message compared here can come only from the month or the
// year. The whole message is compared, as the user would see it.
void TestStorageRead::badMonthOrYearRefused() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Month] = month;
    header[ProtocolHeader::Year] = year;
    GridModel grid;
    fillStartTexts(grid);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    QCOMPARE(errorOf([&] { reader.read(path); }), message);
}

void TestStorageRead::beyondTheTableIgnored() {
    // Line 3 carries 25 fields before its header value would be; lines 41 to
    // 45 follow the 37 lines (and 38 to 40 are empty).
    QByteArray bytes = EarlierFile;
    // The letters a to v are 22 fields, put in behind the first three. Field n of the line is now
    // letter n - 3: field 17 is "n", field 20 is "q" and field 22 is "s".
    bytes.replace("1;8;30;", "1;8;30;a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;");
    // Three empty lines bring the file from 37 lines to 40, so the "x;y;z;" lines start exactly at
    // 41.
    bytes += "\r\n\r\n\r\n";
    for (int line = 41; line <= 45; ++line)
        bytes += "x;y;z;\r\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, bytes));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    const ParsedProtocol &table = reader.parsed();
    QCOMPARE(table.field(3, 3), QStringLiteral("30"));
    QCOMPARE(table.field(22, 3), QStringLiteral("s"));
    // Field 23 would be "t", but the table ends at field 22. A place outside it reads as an empty
    // text and not as an error.
    QCOMPARE(table.field(23, 3), QString());
    QCOMPARE(table.field(1, 40), QString());
    QCOMPARE(table.field(1, 41), QString());
    // Everything else reads as from the plain file; day 1 is shifted.
    ProtocolHeader header = earlierHeader();
    header[ProtocolHeader::StationAddress] = QStringLiteral("q");
    QCOMPARE(data.header.values, header.values);
    QCOMPARE(data.cell(1, 1), QStringLiteral("8"));
    QCOMPARE(data.cell(16, 1), QStringLiteral("n"));
    QCOMPARE(data.cell(16, 28), QStringLiteral("Opar"));
}

// One reader reads a full file and then a short one. Each read must begin with an empty table, or
// the places which the short file does not reach would show the protocol read before.
void TestStorageRead::tableEmptiedBetweenReads() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString full = dir.filePath(QStringLiteral("full.csv"));
    QVERIFY(writeBytes(full, EarlierFile));
    // Only the first six lines: the header up to the year and days 1 to 4.
    const QString shortFile = dir.filePath(QStringLiteral("short.csv"));
    qsizetype cut = 0;
    for (int line = 0; line < 6; ++line)
        cut = EarlierFile.indexOf('\n', cut) + 1;
    QVERIFY(writeBytes(shortFile, EarlierFile.left(cut)));

    ProtocolReader reader;
    reader.read(full);
    QCOMPARE(reader.parsed().field(17, 30), QStringLiteral("Opar"));
    const CorrectionData data = reader.read(shortFile);
    ProtocolHeader expected = earlierHeader();
    for (int f = ProtocolHeader::Instrument; f < ProtocolHeader::FieldCount; ++f)
        expected.values[f].clear();
    QCOMPARE(data.header.values, expected.values);
    QCOMPARE(data.cell(16, 1), QString::fromUtf8("Závoj v oblaku"));
    QCOMPARE(data.cell(1, 5), QString());
    QCOMPARE(data.cell(16, 28), QString());
    QCOMPARE(reader.parsed().field(17, 30), QString());
    QCOMPARE(reader.parsed().field(4, 35), QString());
}

// Two kinds of failure have to stay apart: a file that is not there gives a MissingFileError with
// a fixed text, and one that cannot be read gives a message with its name and a cause.
void TestStorageRead::missingFileAndReadErrorDiffer() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("adresar.csv")));
    ProtocolReader reader;
    // A directory under a protocol's name counts as a missing file, just like a name that does not
    // exist.
    for (const QString &name : {QStringLiteral("neni.csv"), QStringLiteral("adresar.csv")}) {
        bool missing = false;
        try {
            reader.read(dir.filePath(name));
        } catch (const MissingFileError &e) {
            missing = true;
            QCOMPARE(e.message(), QStringLiteral("Soubor neexistuje"));
        }
        QVERIFY2(missing, qPrintable(name));
    }
#ifdef Q_OS_LINUX
    // A file that opens but whose first read fails.
    bool readError = false;
    try {
        // On Linux this file can be opened, but reading it from the start fails, as no memory is
        // mapped at address 0. This gives a read error without special rights or a broken disk.
        reader.read(QStringLiteral("/proc/self/mem"));
    } catch (const MissingFileError &) {
        // This handler stands before the general one so that a MissingFileError is seen as such
        // and fails the test, and is not taken for the expected error.
        QFAIL("a read error reported as a missing file");
    } catch (const ProtokolError &e) {
        readError = true;
        const QString lead = QString::fromUtf8("Soubor „mem“ nelze načíst: ");
        QVERIFY2(e.message().startsWith(lead), qPrintable(e.message()));
        // Something must follow the lead, the cause of the failure; its wording is left open.
        QVERIFY(e.message().size() > lead.size());
    }
    QVERIFY(readError);
#endif
}

// The limit holds for the text of a line without its line end. The two readers look at different
// numbers of lines, 40 for the correction and 20 for the start-up, so the same long line may be
// refused by one and taken by the other. The columns refusedLine and restored state the two
// results separately.
void TestStorageRead::lineBound_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<qsizetype>("length"); // of the line's text
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("unended");
    QTest::addColumn<int>("refusedLine"); // by "Oprava"; 0 when the file is taken
    QTest::addColumn<bool>("restored");   // at start-up, or passed over
    const QByteArray crlf = "\r\n";
    const QByteArray lf = "\n";
    const qsizetype bound = MaxLineBytes;

    QTest::newRow("station name at the bound")
        << 1 << 20 << bound << 'x' << crlf << false << 0 << true;
    QTest::newRow("station name one over")
        << 1 << 20 << bound + 1 << 'x' << crlf << false << 1 << false;
    // The line and its LF are as many bytes as a line at the bound with CR LF.
    QTest::newRow("station name one over, LF only")
        << 1 << 20 << bound + 1 << 'x' << lf << false << 1 << false;
    // At the limit the line is taken with either line end. Together with the row above this shows
    // that the length of the text counts and not the number of bytes up to the LF.
    QTest::newRow("station name at the bound, LF only")
        << 1 << 20 << bound << 'x' << lf << false << 0 << true;
    // The grid's caption row, then ";" up to near the largest file read.
    QTest::newRow("caption row then ; to near 16 MiB")
        << 1 << 18 << qsizetype(16 * 1024 * 1024 - 4096) << ';' << crlf << false << 1 << false;
    QTest::newRow("station name far over")
        << 1 << 20 << qsizetype(15 * 1024 * 1024) << 'x' << crlf << false << 1 << false;
    // Line 12 holds day 10 and the first observer: both readers take it.
    QTest::newRow("remark of day 10 one over")
        << 12 << 17 << bound + 1 << 'x' << crlf << false << 12 << false;
    // Beyond the 20 lines the start-up reads.
    QTest::newRow("remark of day 25 at the bound")
        << 27 << 17 << bound << 'x' << crlf << false << 0 << true;
    QTest::newRow("remark of day 25 one over")
        << 27 << 17 << bound + 1 << 'x' << crlf << false << 27 << true;
    // The last line without its LF: a CR there is text, and counts.
    QTest::newRow("last line unended, at the bound with its CR")
        << 37 << 17 << bound - 1 << 'x' << crlf << true << 0 << true;
    // The text fills the limit by itself. The CR left without its LF counts as one more byte, so
    // the line is one over, while the row before has one byte less and passes.
    QTest::newRow("last line unended, one over with its CR")
        << 37 << 17 << bound << 'x' << crlf << true << 37 << true;
    // Beyond the 40 lines "Oprava" reads.
    QTest::newRow("line 40 one over") << 40 << 1 << bound + 1 << 'x' << crlf << false << 40 << true;
    QTest::newRow("line 41 far over")
        << 41 << 1 << qsizetype(16 * 1024 * 1024 - 2048) << 'x' << crlf << false << 0 << true;
}

// The long file is the newer one beside a plain protocol. The correction must refuse it by line
// number or read it whole; the start-up must restore it or fall back to "a.csv".
void TestStorageRead::lineBound() {
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(qsizetype, length);
    QFETCH(char, fill);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, unended);
    QFETCH(int, refusedLine);
    QFETCH(bool, restored);
    QByteArray longField;
    const QByteArray bytes =
        withLongLine(EarlierFile, line, field, length, fill, lineEnd, unended, &longField);
    // Makes sure that a refusal comes from the length of the line and not from the size of the
    // file, for which there is a separate limit.
    QVERIFY(bytes.size() <= MaxInputFileBytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("z.csv"));
    QVERIFY(writeNewerThanAProtocol(dir, path, bytes));

    // The long field has a place as the station name or as the remark of a
    // day of February 2019; elsewhere it changes nothing that is read.
    ProtocolHeader expected = earlierHeader();
    if (line == 1 && field == 20)
        expected[ProtocolHeader::StationName] = QString::fromLatin1(longField);
    const int day = line - 2;
    const bool remark = field == 17 && day >= 1 && day <= 28;

    ProtocolReader reader;
    // Fills the table first, so that the checks after a refusal can show it was emptied and not
    // just never filled.
    reader.parse(EarlierFile, QStringLiteral("stary.csv"));
    QCOMPARE(reader.parsed().field(20, 1), earlierHeader()[ProtocolHeader::StationName]);
    if (refusedLine > 0) {
        QCOMPARE(errorOf([&] { reader.read(path); }),
                 QString::fromUtf8("Soubor „z.csv“ nelze načíst: řádek %1 je delší než 32767 "
                                   "znaků, to není protokol.")
                     .arg(refusedLine));
        // Nothing of the refused file, nor of the one read before, is left.
        QCOMPARE(reader.parsed().field(20, 1), QString());
        QCOMPARE(reader.parsed().field(1, 1), QString());
    } else {
        CorrectionData data;
        // errorOf gives "<no error>" when nothing was thrown. A read that fails here is thus
        // reported with its message, and data is filled through the reference.
        QCOMPARE(errorOf([&] { data = reader.read(path); }), QStringLiteral("<no error>"));
        QCOMPARE(data.header.values, expected.values);
        QCOMPARE(data.daysInMonth, 28);
        for (int d = 1; d <= 31; ++d) {
            // Entry 15 of the expected day is column 16, the remark. Only the day with the long
            // field differs from the earlier file.
            QCOMPARE(data.cell(16, d),
                     remark && d == day ? QString::fromLatin1(longField) : earlierDay(d)[15]);
        }
    }

    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    if (restored)
        QCOMPARE(header->values, expected.values);
    else
        QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
}

// A file is taken as UTF-8 only if all its bytes are valid as such, with or without a byte order
// mark; otherwise it is read as Windows-1250.
void TestStorageRead::encodingOfAProtocol_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("remark"); // of day 1 as read
    const QByteArray inUtf8 = asUtf8(EarlierFile);
    QTest::newRow("Windows-1250") << EarlierFile << false << QStringLiteral("Závoj v oblaku");
    QTest::newRow("UTF-8") << inUtf8 << true << QStringLiteral("Závoj v oblaku");
    QTest::newRow("UTF-8 with a byte order mark")
        << asUtf8(EarlierFile, true) << true << QStringLiteral("Závoj v oblaku");
    QTest::newRow("UTF-8, LF only")
        << QByteArray(inUtf8).replace("\r\n", "\n") << true << QStringLiteral("Závoj v oblaku");
    // The bytes of a UTF-8 letter in a Windows-1250 file are two letters of
    // Windows-1250, as they always were.
    QTest::newRow("Windows-1250 with the bytes of a UTF-8 letter")
        << QByteArray(EarlierFile).replace("Z\xe1voj", "Z\xc3\xa1voj") << false
        << QStringLiteral("ZĂˇvoj v oblaku");
}

void TestStorageRead::encodingOfAProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, remark);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("201902_042.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader reader;
    CorrectionData data;
    QCOMPARE(errorOf([&] { data = reader.read(path); }), QStringLiteral("<no error>"));
    // The encoding found is handed back with the data, and a byte order mark makes no difference
    // to it.
    QCOMPARE(data.encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250);
    QCOMPARE(data.header.values, earlierHeader().values);
    QCOMPARE(data.daysInMonth, 28);
    QCOMPARE(data.cell(16, 1), remark);
    // Day 1 is left out because its remark depends on the row; it was compared on its own just
    // above.
    for (int day = 2; day <= 31; ++day) {
        const QStringList expected = earlierDay(day);
        for (int column = 1; column <= 16; ++column)
            QCOMPARE(data.cell(column, day), expected[column - 1]);
    }
    // The byte order mark is no part of the first field.
    QCOMPARE(reader.parsed().field(1, 1), QStringLiteral("Den"));

    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE(header->values, earlierHeader().values);
    QVERIFY(beginsAsProtocol(bytes));
}

// Each row gives the reason for the refusal and, separately, what beginsAsProtocol says. The two
// may differ: a damaged protocol cannot be read and still begins as one, so it must be protected
// from being replaced.
void TestStorageRead::notAProtocol_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Whether it still begins as a protocol, which nothing may replace.
    QTest::addColumn<bool>("begins");
    const QString noCaptions =
        QString::fromUtf8("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");
    const QString crOnly =
        QString::fromUtf8("není to protokol: jeho řádky končí jen znakem CR (jako na starých "
                          "počítačích Mac), ne CR LF ani LF.");
    QTest::newRow("a bank statement") << QByteArray("Datum;Popis;\xc8\xe1stka;\r\n"
                                                    "1.4.2023;N\xe1kup;-250;\r\n")
                                      << noCaptions << false;
    QTest::newRow("an empty file") << QByteArray() << noCaptions << false;
    // The first captions are right but the row stops after "r". The beginning alone is not enough,
    // neither for the reader nor for beginsAsProtocol.
    QTest::newRow("the caption row cut short")
        << QByteArray("Den;U;T;g;f;r;\r\n") << noCaptions << false;
    // Every line ended by CR alone, as old Macs saved: one line to a reader.
    QTest::newRow("lines ended by CR alone")
        << QByteArray(EarlierFile).replace("\r\n", "\r") << crOnly << true;
    QTest::newRow("lines ended by CR alone, UTF-8")
        << asUtf8(EarlierFile).replace("\r\n", "\r") << crOnly << true;
    // A caption row further down does not help, as the file has to start with it. The missing
    // captions are reported here and not the CR line ends, so that reason is reserved for real
    // protocols.
    QTest::newRow("a bank statement with lines ended by CR alone")
        << QByteArray("Datum;Popis;\rDen;U;T;\r") << noCaptions << false;
    // Not UTF-8 throughout: read as Windows-1250, the caption row's "Č" and
    // "á" are two letters each.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << asUtf8(EarlierFile).replace("Opar", "Opar \x9e") << noCaptions << true;
    // The mark asks for UTF-8 but the rest is not valid UTF-8. Read as Windows-1250, the three
    // bytes of the mark become letters before "Den" and spoil the first caption, while the start
    // is still recognised.
    QTest::newRow("Windows-1250 after the bytes of a byte order mark")
        << QByteArray("\xef\xbb\xbf") + EarlierFile << noCaptions << true;
    // Whether a line is a protocol's is seen at its start, before its length.
    QTest::newRow("a first line longer than a protocol's")
        << QByteArray(MaxLineBytes + 1, 'x') + "\r\n" + EarlierFile << noCaptions << false;
}

void TestStorageRead::notAProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, begins);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("z.csv"));
    QVERIFY(writeNewerThanAProtocol(dir, path, bytes));

    ProtocolReader reader;
    reader.parse(EarlierFile, QStringLiteral("stary.csv"));
    QCOMPARE(reader.parsed().field(1, 1), QStringLiteral("Den"));
    // The part up to the colon names the file; what follows must be the reason of the row, word
    // for word.
    QCOMPARE(errorOf([&] { reader.read(path); }),
             QString::fromUtf8("Soubor „z.csv“ nelze načíst: ") + reason);
    // Nothing of the refused file, nor of the one read before, is left.
    QCOMPARE(reader.parsed().field(1, 1), QString());
    QCOMPARE(reader.parsed().field(20, 1), QString());

    // The start-up takes the older protocol; the overview's table may take
    // the file's place unless it begins as a protocol.
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
    QCOMPARE(beginsAsProtocol(bytes), begins);
    // Its start is all it needs.
    QCOMPARE(beginsAsProtocol(bytes.first(std::min(bytes.size(), ProtocolStartBytes))), begins);
}

// The start-up's own way to the value on a line: it skips up to 19 ";" and removes the next one.
// It always gives some text, even for a line with no fields, where the field reading of the
// correction gives nothing.
void TestStorageRead::restoredValue_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    const QString line1 =
        QString::fromUtf8("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;Č.Poz.;Poznámka;;"
                          "Hvězdárna (stanice)  ;");
    QTest::newRow("station name") << line1 + QString::fromUtf8("Ondřejov;")
                                  << QString::fromUtf8("Ondřejov");
    QTest::newRow("empty value") << line1 + ";"
                                 << "";
    // Behind the 19 ";" of line1 the rest is "A;B;". Without its first ";" it is "AB;", so a value
    // with a ";" inside is garbled but keeps all its letters.
    QTest::newRow("semicolon inside") << line1 + "A;B;"
                                      << "AB;";
    QTest::newRow("observer line") << QStringLiteral("11") + QString(19, u';') + "Novák;"
                                   << "Novák";
    QTest::newRow("line 21") << QStringLiteral("19") + QString(19, u';') << "";
    // With only 17 ";" the line ends before the header part. The text behind the last one is
    // empty, and so is the value.
    QTest::newRow("day line") << QStringLiteral("20") + QString(17, u';') << "";
    QTest::newRow("few fields") << "a;b;c"
                                << "c";
    QTest::newRow("no semicolon") << "jen text"
                                  << "jen text";
    QTest::newRow("empty line") << ""
                                << "";
    // The remark brings one ";" too many, so the 19th stands before the label and not before the
    // value. Label and value then run together as one text.
    QTest::newRow("remark pushed the value")
        << QStringLiteral("1") + QString(16, u';') + "mlha;opar;;Adresa    (stanice);Praha;"
        << "Adresa    (stanice)Praha;";
}

void TestStorageRead::restoredValue() {
    QFETCH(QString, line);
    QFETCH(QString, value);
    QCOMPARE(restoredHeaderValue(line), value);
}

void TestStorageRead::protocolExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("counts");
    QTest::newRow("lower") << "201801_000.csv" << true;
    QTest::newRow("upper") << "201801_000.CSV" << true;
    QTest::newRow("mixed") << "a.CsV" << true;
    QTest::newRow("only extension") << ".csv" << true;
    QTest::newRow("two dots") << "a.b.csv" << true;
    QTest::newRow("backup") << "201801_000.csv.bak" << false;
    QTest::newRow("no extension") << "201801_000" << false;
    QTest::newRow("no dot") << "csv" << false;
    QTest::newRow("longer") << "a.csvx" << false;
    QTest::newRow("shorter") << "a.cs" << false;
    QTest::newRow("trailing blank") << "a.csv " << false;
    // Its capital is "S", yet it is not one of the letters a to z.
    QTest::newRow("long s") << QString::fromUtf8("a.cſv") << false;
}

// Only the end of the name counts, and it must be exactly the four characters of the extension in
// either letter case: ".csv" alone passes, while "a.csv " fails for its last blank.
void TestStorageRead::protocolExtension() {
    QFETCH(QString, name);
    QFETCH(bool, counts);
    QCOMPARE(hasProtocolExtension(name), counts);
}

// Covers three rules of the choice: which names count, that the newest time wins, and how a tie is
// settled. The month in the file name plays no part, so January may win over March.
void TestStorageRead::startUpChoice_data() {
    // Entries with their last-write time in seconds after an even base time;
    // a name ending in "/" is a directory, made now and so newer than all.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QString>("chosen"); // empty: no header
    QTest::addColumn<QStringList>("order");

    QTest::newRow("empty directory") << QStringList{} << QList<int>{} << "" << QStringList{};
    QTest::newRow("no protocol file")
        << QStringList{"notes.txt", "201801_000.csv.bak", "201801_000"} << QList<int>{0, 10, 20}
        << "" << QStringList{};
    QTest::newRow("newest wins, whatever its month")
        << QStringList{"201803_000.csv", "201801_000.csv", "201802_000.csv"}
        << QList<int>{100, 300, 200} << "201801_000.csv"
        << QStringList{"201801_000.csv", "201802_000.csv", "201803_000.csv"};
    QTest::newRow("upper-case extension counts")
        << QStringList{"a.csv", "b.CSV"} << QList<int>{0, 10} << "b.CSV"
        << QStringList{"b.CSV", "a.csv"};
    QTest::newRow("backup and bare name do not count")
        << QStringList{"a.csv", "a.csv.bak", "a"} << QList<int>{0, 10, 20} << "a.csv"
        << QStringList{"a.csv"};
    QTest::newRow("hidden file counts") << QStringList{"a.csv", ".b.csv"} << QList<int>{0, 10}
                                        << ".b.csv" << QStringList{".b.csv", "a.csv"};
    // The directory is first in the order because of its time but cannot be read as a protocol.
    // The next in line, "a.csv" at 20 seconds, must be taken.
    QTest::newRow("directory passed over")
        << QStringList{"a.csv", "b.csv", "c.csv/"} << QList<int>{20, 10, 0} << "a.csv"
        << QStringList{"c.csv", "a.csv", "b.csv"};
    QTest::newRow("only a directory")
        << QStringList{"c.csv/"} << QList<int>{0} << "" << QStringList{"c.csv"};
    QTest::newRow("tie: first listed") << QStringList{"b.csv", "a.csv"} << QList<int>{10, 10}
                                       << "a.csv" << QStringList{"a.csv", "b.csv"};
    QTest::newRow("tie: listing ignores case")
        << QStringList{"B.csv", "a.csv", "C.csv"} << QList<int>{10, 10, 10} << "a.csv"
        << QStringList{"a.csv", "B.csv", "C.csv"};
    QTest::newRow("tie: capital before small")
        << QStringList{"a.csv", "A.csv"} << QList<int>{10, 10} << "A.csv"
        << QStringList{"A.csv", "a.csv"};
    // The base is even, so seconds 0 and 1 share a step of two and count as the same time; the
    // name then decides.
    QTest::newRow("same two-second step") << QStringList{"a.csv", "b.csv"} << QList<int>{0, 1}
                                          << "a.csv" << QStringList{"a.csv", "b.csv"};
    // Seconds 1 and 2 lie in neighbouring steps, so here the time decides and "b.csv" wins,
    // although the distance is the same as in the row before.
    QTest::newRow("next two-second step") << QStringList{"a.csv", "b.csv"} << QList<int>{1, 2}
                                          << "b.csv" << QStringList{"b.csv", "a.csv"};
}

// Builds the folder of the row, checks the first choice, then removes the chosen files one after
// the other to see the order behind it.
void TestStorageRead::startUpChoice() {
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, seconds);
    QFETCH(QString, chosen);
    QFETCH(QStringList, order);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString name = entries[i];
        if (name.endsWith(u'/')) {
            name.chop(1);
            QVERIFY(QDir(dir.path()).mkdir(name));
            // Guards the assumption of the rows that a directory is the newest entry; the files
            // lie at most 300 seconds after the base.
            QVERIFY(QFileInfo(dir.filePath(name)).lastModified() > base.addSecs(1000));
            continue;
        }
        const QString path = dir.filePath(name);
        // The file's name is written as its station name, so the restored header can be compared
        // with the name directly.
        QVERIFY(writeBytes(path, markedFile(name)));
        QVERIFY(setModified(path, base.addSecs(seconds[i])));
    }
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    if (chosen.isEmpty()) {
        QVERIFY(!header.has_value());
    } else {
        QVERIFY(header.has_value());
        QCOMPARE((*header)[ProtocolHeader::StationName], chosen);
    }
    // The whole order, as the start-up falls back through it: each file is
    // the newest once those before it are gone. A directory is passed over.
    for (const QString &name : std::as_const(order)) {
        if (QFileInfo(dir.filePath(name)).isDir())
            continue;
        const std::optional<ProtocolHeader> next = readLastHeader(dir.path());
        QVERIFY2(next.has_value(), qPrintable(name));
        QCOMPARE((*next)[ProtocolHeader::StationName], name);
        // Without this removal the next call would return the same file again, and the order after
        // the first could not be seen.
        QVERIFY(QFile::remove(dir.filePath(name)));
    }
    QVERIFY(!readLastHeader(dir.path()).has_value());
}

// A pipe with a protocol's name must be listed but not opened. The test returns at all only if the
// reader checks the kind of file beforehand.
void TestStorageRead::startUpPassesOverNamedPipe() {
    if (!posix::Available)
        QSKIP(posix::Missing);
    // Opening a named pipe for reading would wait for a writer forever.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    QVERIFY(writeBytes(older, markedFile(QStringLiteral("a.csv"))));
    // A fixed time in the past makes the protocol older than the pipe, which is created just now,
    // so the pipe stands first in the choice.
    QVERIFY(setModified(older, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));
    QVERIFY(posix::makeNamedPipe(dir.filePath(QStringLiteral("z.csv"))));
    // The pipe is listed, and newer than the protocol.
    const std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    QCOMPARE(listed.size(), std::size_t(2));
    const bool pipeFirst = listed[0].name == QStringLiteral("z.csv");
    // If the first entry is not the pipe, the second must be; the comparison fails when neither
    // is.
    QCOMPARE(listed[pipeFirst ? 0 : 1].name, QStringLiteral("z.csv"));
    QVERIFY(listed[pipeFirst ? 0 : 1].modifiedSeconds > listed[pipeFirst ? 1 : 0].modifiedSeconds);
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
}

void TestStorageRead::startUpFollowsLinks() {
    if (!posix::Available)
        QSKIP(posix::Missing);
    // A link counts with the time of what it points to, as it is read
    // through; a link that leads nowhere cannot be read and is left out.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // Kept apart from the listed folder, the target can appear there only by way of its link.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("b.csv"));
    QVERIFY(writeBytes(target, markedFile(QStringLiteral("b.csv"))));
    QVERIFY(setModified(target, base.addSecs(20)));
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("b.csv"))));
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    QVERIFY(writeBytes(older, markedFile(QStringLiteral("a.csv"))));
    QVERIFY(setModified(older, base.addSecs(10)));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone.csv")),
                        dir.filePath(QStringLiteral("z.csv"))));

    // The link counts with its target's time; the one leading nowhere is
    // not listed.
    std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    std::sort(listed.begin(), listed.end(),
              [](const TimedEntry &x, const TimedEntry &y) { return x.name < y.name; });
    QCOMPARE(listed.size(), std::size_t(2));
    QCOMPARE(listed[0].name, QStringLiteral("a.csv"));
    QCOMPARE(listed[1].name, QStringLiteral("b.csv"));
    // The time listed is the 20 seconds set on the target. The link was made during the test, so
    // its own time would be far later.
    QCOMPARE(listed[1].modifiedSeconds, base.addSecs(20).toSecsSinceEpoch());
    std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("b.csv"));
    // Older than the file beside it now: the link's own time does not count.
    QVERIFY(setModified(target, base));
    header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
}

// Plays the gap between listing a folder and reading from it: a listed file may be gone by then,
// and this must count as a refusal and not stop the start-up.
void TestStorageRead::startUpPassesOverAFileGoneSinceListing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("a.csv")), markedFile(QStringLiteral("a.csv"))));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("z.csv")), markedFile(QStringLiteral("z.csv"))));
    const std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    QCOMPARE(listed.size(), std::size_t(2));
    // One of them is removed after the listing, before it is read: the
    // start-up's reader refuses it as gone, and reads the other.
    QVERIFY(QFile::remove(dir.filePath(listed.front().name)));
    ProtocolReader reader;
    const std::optional<ProtocolRefusal> gone =
        reader.loadStart(dir.filePath(listed.front().name), ProtocolHeader::FieldCount);
    QVERIFY(gone.has_value());
    QCOMPARE(gone->fileFailure, ReadFailure::Missing);
    // The result is empty when the file was loaded, hence the negation. The same reader is used
    // again after its refusal and must hold the second file only.
    QVERIFY(!reader.loadStart(dir.filePath(listed.back().name), ProtocolHeader::FieldCount));
    QCOMPARE(restoredHeader(reader.parsed())[ProtocolHeader::StationName], listed.back().name);
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], listed.back().name);
}

// The start-up is more lenient than the correction: it restores a header even from a file that
// ends early and has a line without fields.
void TestStorageRead::startUpShortFile() {
    // The first ten lines of the earlier file, and line 3 without any ";".
    qsizetype cut = 0;
    for (int line = 0; line < 10; ++line)
        cut = EarlierFile.indexOf('\n', cut) + 1;
    QByteArray bytes = EarlierFile.left(cut);
    const qsizetype line3 = bytes.indexOf("1;8;30;");
    // The stretch up to the LF is replaced, CR included. As the line has no ";", its whole text is
    // taken as the value, and byte B9 becomes "ą" from Windows-1250.
    bytes.replace(line3, bytes.indexOf('\n', line3) - line3, "Adresa bez \xb9");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("kratky.csv")), bytes));

    ProtocolHeader expected = earlierHeader();
    expected[ProtocolHeader::StationAddress] = QString::fromUtf8("Adresa bez ą");
    for (int f = ProtocolHeader::Method; f < ProtocolHeader::FieldCount; ++f)
        expected.values[f].clear();
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE(header->values, expected.values);
}

// The file is written past the checks of a save, with a ";" in two values. Both lose their first
// ";" and keep the one that ended them: "Novák;Jan" is stored as "Novák;Jan;" and returns as
// "NovákJan;".
void TestStorageRead::startUpSemicolonValue() {
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = QStringLiteral("A;B");
    header[ProtocolHeader::Observer1] = QString::fromUtf8("Novák;Jan");
    GridModel grid;
    fillStartTexts(grid);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("201801_000.csv")), unguardedFile(header, grid)));
    ProtocolHeader expected = header;
    expected[ProtocolHeader::StationName] = QStringLiteral("AB;");
    expected[ProtocolHeader::Observer1] = QString::fromUtf8("NovákJan;");
    const std::optional<ProtocolHeader> restored = readLastHeader(dir.path());
    QVERIFY(restored.has_value());
    // All values are compared, so a ";" in the first and the twelfth must not shift those on other
    // lines.
    QCOMPARE(restored->values, expected.values);
}

QTEST_GUILESS_MAIN(TestStorageRead)
#include "tst_storage_read.moc"
