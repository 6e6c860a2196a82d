// SPDX-License-Identifier: GPL-3.0-or-later
// A protocol's bytes as the readers take them: lines and fields, the line
// ends of an earlier version's file for both readers, the encoding, the bound
// on a line's length, and files that are no protocol.
#include "readtest.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"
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

// The file with field `field` (from 1) of line `line` (from 1) made of `fill`
// so long that the line's text is `length` bytes; a line beyond the file's
// last is added, with empty lines before it. Every line is then ended by
// `lineEnd`, and `unended` takes the last LF off. The long field is put into
// *longField.
QByteArray withLongLine(const QByteArray &bytes, int line, int field, qsizetype length, char fill,
                        const QByteArray &lineEnd, bool unended, QByteArray *longField) {
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last LF
    for (QByteArray &l : lines)
        l.chop(1); // its CR
    while (lines.size() < line)
        lines.append(QByteArray());
    QList<QByteArray> fields = lines[line - 1].split(';');
    const qsizetype others = lines[line - 1].size() - fields[field - 1].size();
    fields[field - 1] = QByteArray(length - others, fill);
    *longField = fields[field - 1];
    lines[line - 1] = fields.join(';');
    QByteArray file = lines.join(lineEnd) + lineEnd;
    if (unended)
        file.chop(1);
    return file;
}

// Writes the bytes to path, ten seconds newer than the protocol "a.csv" (its
// station name "a.csv") beside it: the start-up takes the older protocol
// exactly when it passes the file over.
bool writeNewerThanAProtocol(const QTemporaryDir &dir, const QString &path,
                             const QByteArray &bytes) {
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    return writeBytes(older, markedFile(QStringLiteral("a.csv"))) && setModified(older, base) &&
           writeBytes(path, bytes) && setModified(path, base.addSecs(10));
}

} // namespace

class TestReadBytes : public QObject {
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

    void lineBound_data();
    void lineBound();
    void encodingOfAProtocol_data();
    void encodingOfAProtocol();
    void notAProtocol_data();
    void notAProtocol();
};

void TestReadBytes::lineSplitting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a;\r\nb;\r\n" << QStringList{"a;", "b;"};
    QTest::newRow("LF") << "a;\nb;\n" << QStringList{"a;", "b;"};
    QTest::newRow("last line unended") << "a;\r\nb;" << QStringList{"a;", "b;"};
    QTest::newRow("lone CR stays") << "a\rb;\r\r\n" << QStringList{"a\rb;\r"};
    QTest::newRow("CR at the very end stays") << "a;\r" << QStringList{"a;\r"};
    QTest::newRow("empty lines") << "\r\n\n;\n" << QStringList{"", "", ";"};
    QTest::newRow("empty file") << "" << QStringList{};
}

void TestReadBytes::lineSplitting() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
    // The codec's lines, under a caption row, are the same.
    const QByteArray captions = EarlierFile.left(EarlierFile.indexOf('\n') + 1);
    // The protocol points into its bytes, which must outlive it.
    const QByteArray bytes = captions + text.toLatin1();
    ParsedProtocol protocol;
    QVERIFY(!protocol.parse(bytes).has_value());
    QCOMPARE(protocol.lineCount(), lines.size() + 1);
    for (qsizetype l = 0; l < lines.size(); ++l)
        QCOMPARE(protocol.line(static_cast<int>(l) + 2), lines[l]);
}

void TestReadBytes::fieldSplitting_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("ended") << "a;b;" << QStringList{"a", "b"};
    QTest::newRow("text after the last ; dropped") << "a;b;rest" << QStringList{"a", "b"};
    QTest::newRow("empty fields") << ";;x;" << QStringList{"", "", "x"};
    QTest::newRow("no ;") << "whole" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestReadBytes::fieldSplitting() {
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

void TestReadBytes::earlierFileForCorrection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << EarlierFile;
    QTest::newRow("LF only") << QByteArray(EarlierFile).replace("\r\n", "\n");
    QTest::newRow("last line unended") << EarlierFile.chopped(2);
}

void TestReadBytes::earlierFileForCorrection() {
    QFETCH(QByteArray, bytes);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("stary.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.header.values, earlierHeader().values);
    QCOMPARE(data.daysInMonth, 28);
    for (int day = 1; day <= 31; ++day) {
        const QStringList expected = earlierDay(day);
        for (int column = 1; column <= 16; ++column)
            QCOMPARE(data.cell(column, day), expected[column - 1]);
    }
    // The sums of the file are in the table but not in what is handed back.
    QCOMPARE(reader.parsed().field(4, 35), QStringLiteral("3"));
    QCOMPARE(reader.parsed().field(17, 36), QStringLiteral("10,7%"));
}

void TestReadBytes::earlierFileAtStartUp_data() {
    earlierFileForCorrection_data();
}

void TestReadBytes::earlierFileAtStartUp() {
    QFETCH(QByteArray, bytes);
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("201902_042.csv")), bytes));
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE(header->values, earlierHeader().values);
}

void TestReadBytes::lineBound_data() {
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
    QTest::newRow("last line unended, one over with its CR")
        << 37 << 17 << bound << 'x' << crlf << true << 37 << true;
    // Beyond the 40 lines "Oprava" reads.
    QTest::newRow("line 40 one over") << 40 << 1 << bound + 1 << 'x' << crlf << false << 40 << true;
    QTest::newRow("line 41 far over")
        << 41 << 1 << qsizetype(16 * 1024 * 1024 - 2048) << 'x' << crlf << false << 0 << true;
}

void TestReadBytes::lineBound() {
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
    QVERIFY(bytes.size() <= MaxInputFileBytes);
    TEMP_FOLDER(dir);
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
        QCOMPARE(errorOf([&] { data = reader.read(path); }), QStringLiteral("<no error>"));
        QCOMPARE(data.header.values, expected.values);
        QCOMPARE(data.daysInMonth, 28);
        for (int d = 1; d <= 31; ++d) {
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

void TestReadBytes::encodingOfAProtocol_data() {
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
    // Pairs of Windows-1250 letters that are valid UTF-8 as well ("ŘŠ" is
    // 0xD8 0x8A, "ÚŽ" 0xDA 0x8E), a whole remark of them: the caption row
    // still tells Windows-1250, and no encoding fault is made of them.
    QTest::newRow("Windows-1250 with letter pairs valid as UTF-8")
        << QByteArray(EarlierFile).replace("Z\xe1voj v oblaku", "\xd8\x8a \xda\x8e \xc8\x8a")
        << false << QStringLiteral("ŘŠ ÚŽ ČŠ");
}

void TestReadBytes::encodingOfAProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, remark);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("201902_042.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader reader;
    CorrectionData data;
    QCOMPARE(errorOf([&] { data = reader.read(path); }), QStringLiteral("<no error>"));
    QCOMPARE(data.encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250);
    QCOMPARE(data.header.values, earlierHeader().values);
    QCOMPARE(data.daysInMonth, 28);
    QCOMPARE(data.cell(16, 1), remark);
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

void TestReadBytes::notAProtocol_data() {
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
    QTest::newRow("an empty file")
        << QByteArray() << QString::fromUtf8("soubor je prázdný.") << false;
    QTest::newRow("the caption row cut short")
        << QByteArray("Den;U;T;g;f;r;\r\n") << noCaptions << false;
    // Every line ended by CR alone, as old Macs saved: one line to a reader.
    QTest::newRow("lines ended by CR alone")
        << QByteArray(EarlierFile).replace("\r\n", "\r") << crOnly << true;
    QTest::newRow("lines ended by CR alone, UTF-8")
        << asUtf8(EarlierFile).replace("\r\n", "\r") << crOnly << true;
    QTest::newRow("a bank statement with lines ended by CR alone")
        << QByteArray("Datum;Popis;\rDen;U;T;\r") << noCaptions << false;
    // Not UTF-8 throughout, though it begins as a protocol in UTF-8: the
    // byte is named, with its line, not the caption row read as Windows-1250.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << asUtf8(EarlierFile).replace("Opar", "Opar \x9e")
        << QString::fromUtf8("soubor je uložen v kódování UTF-8, ale řádek 30 má bajt \\x9e, "
                             "který v UTF-8 nic neznamená: „28;14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar "
                             "\\x9e;“.")
        << true;
    // The same with a byte order mark, and with the byte in the first line:
    // the mark is no part of the line quoted.
    QTest::newRow("UTF-8 with a byte order mark and one Windows-1250 letter")
        << asUtf8(EarlierFile, true).replace("Opar", "Opar \x9e")
        << QString::fromUtf8("soubor je uložen v kódování UTF-8, ale řádek 30 má bajt \\x9e, "
                             "který v UTF-8 nic neznamená: „28;14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar "
                             "\\x9e;“.")
        << true;
    QTest::newRow("UTF-8 with a Windows-1250 letter in the first line")
        << asUtf8(EarlierFile, true).replace("Pozn\xc3\xa1mka;", "Pozn\xc3\xa1mka;\xe1")
        << QString::fromUtf8("soubor je uložen v kódování UTF-8, ale řádek 1 má bajt \\xe1, "
                             "který v UTF-8 nic neznamená: „…Nor.;r Sou.;Oc;Obr.;Q;Č.Poz.;"
                             "Poznámka;\\xe1;Hvězdárna (stanic…“.")
        << true;
    QTest::newRow("Windows-1250 after the bytes of a byte order mark")
        << QByteArray("\xef\xbb\xbf") + EarlierFile << noCaptions << true;
    // Whether a line is a protocol's is seen at its start, before its length.
    QTest::newRow("a first line longer than a protocol's")
        << QByteArray(MaxLineBytes + 1, 'x') + "\r\n" + EarlierFile << noCaptions << false;
}

void TestReadBytes::notAProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, begins);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("z.csv"));
    QVERIFY(writeNewerThanAProtocol(dir, path, bytes));

    ProtocolReader reader;
    reader.parse(EarlierFile, QStringLiteral("stary.csv"));
    QCOMPARE(reader.parsed().field(1, 1), QStringLiteral("Den"));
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

QTEST_GUILESS_MAIN(TestReadBytes)
#include "tst_read_bytes.moc"
