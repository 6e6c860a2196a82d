// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a protocol back for correction ("Oprava"): its header, its days
// and the month's length, and what it refuses.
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
#include <QTest>
#include <functional>

class TestReadCorrection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void loadDayRowsReplacesTheSheet();

    // Qt Test pairs a slot with its rows by name: the function with "_data" appended fills the
    // table for the slot without it, so the two are renamed together.
    void semicolonForCorrection_data();
    void semicolonForCorrection();
    void monthLength_data();
    void monthLength();
    void badMonthOrYearRefused_data();
    void badMonthOrYearRefused();
    void beyondTheTableIgnored();
    void tableEmptiedBetweenReads();
    void missingFileAndReadErrorDiffer();
};

void TestReadCorrection::roundTrip() {
    ProtocolHeader header;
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
        for (int column = 1; column <= 15; ++column)
            grid.setText(column, day + 1, QString::number(day * 100 + column));
        grid.setText(16, day + 1, QString::fromUtf8("den %1: žluťoučký kůň, „úpěl“").arg(day));
    }

    const protocolfile::Prepared prepared = protocolfile::prepare(header, FormHeaderLabels, grid);
    TEMP_FOLDER(dir);
    const QString path = protocolfile::filePath(dir.path(), prepared.fileName);
    writeFileSafely(path, prepared.bytes);
    QCOMPARE(QFileInfo(path).fileName(), QString::fromUtf8("202002_Č01.csv"));

    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.header.values, header.values);
    QCOMPARE(data.daysInMonth, 29);
    for (int day = 1; day <= 31; ++day) {
        for (int column = 1; column <= 16; ++column) {
            const QString expected = day <= 29 ? grid.text(column, day + 1) : QString();
            QCOMPARE(data.cell(column, day), expected);
        }
    }
    const std::optional<ProtocolHeader> restored = readLastHeader(dir.path());
    QVERIFY(restored.has_value());
    QCOMPARE(restored->values, header.values);
}

void TestReadCorrection::loadDayRowsReplacesTheSheet() {
    // A 31-day sheet full of values, then a 28-day protocol loaded over it.
    GridModel grid;
    fillStartTexts(grid);
    for (int row = 2; row <= 35; ++row) {
        for (int column = 1; column <= 16; ++column)
            grid.setText(column, row, QStringLiteral("x"));
    }
    grid.setText(0, GridModel::SeparatorRow, QStringLiteral("x"));
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("stary.csv"));
    QVERIFY(writeBytes(path, EarlierFile));
    ProtocolReader reader;
    loadDayRows(grid, reader.read(path));

    for (int column = 0; column <= 16; ++column) {
        QCOMPARE(grid.text(column, 0), ColumnCaptions[column]);
        QCOMPARE(grid.text(column, 33), QString());
    }
    QCOMPARE(grid.text(1, 1), QStringLiteral("h"));
    QCOMPARE(grid.text(11, 1), QStringLiteral("rJ"));
    for (int day = 1; day <= 31; ++day) {
        const QStringList expected = earlierDay(day);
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

void TestReadCorrection::semicolonForCorrection_data() {
    QTest::addColumn<int>("field"); // header field holding the value, or -1
    QTest::addColumn<int>("day");   // day whose remark holds it, or 0
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("changedField");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<QString>("remark"); // remark of that day as read
    QTest::newRow("station name") << int(ProtocolHeader::StationName) << 0 << "A;B"
                                  << int(ProtocolHeader::StationName) << "A"
                                  << "";
    // A header value is the last thing on its line, so a semicolon inside it only cuts it: "X;Y;Z"
    // is read as "X".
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

void TestReadCorrection::semicolonForCorrection() {
    QFETCH(int, field);
    QFETCH(int, day);
    QFETCH(QString, value);
    QFETCH(int, changedField);
    QFETCH(QString, changedTo);
    QFETCH(QString, remark);
    ProtocolHeader header = startHeader();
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

    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);

    ProtocolHeader expected = header;
    if (changedField >= 0)
        expected.values[changedField] = changedTo;
    QCOMPARE(data.header.values, expected.values);
    for (int d = 1; d <= 31; ++d) {
        const QString expectedRemark = d == day ? remark : QStringLiteral("pozn %1").arg(d);
        QCOMPARE(data.cell(16, d), expectedRemark);
    }
}

void TestReadCorrection::monthLength_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2019") << "2"
                                   << "2019" << 28;
    QTest::newRow("February 2020") << "2"
                                   << "2020" << 29;
    // A century year is a leap year only when 400 divides it: 2100 is not one, 2000 is.
    QTest::newRow("February 2100") << "2"
                                   << "2100" << 28;
    QTest::newRow("February 2000") << "2"
                                   << "2000" << 29;
    QTest::newRow("April, leading blank") << " 4"
                                          << "2018" << 30;
    // "$" and "0x" both mark hexadecimal numbers: $C is 12, and 0x7E2 is 7 * 256 + 14 * 16 + 2 =
    // 2018.
    QTest::newRow("hex December") << "$C"
                                  << "2018" << 31;
    QTest::newRow("January, hex year") << "1"
                                       << "0x7E2" << 31;
}

void TestReadCorrection::monthLength() {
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
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    QCOMPARE(data.daysInMonth, days);
    QCOMPARE(data.header[ProtocolHeader::Month], month);
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(data.cell(3, d), d <= days ? QString::number(d) : QString());
}

void TestReadCorrection::badMonthOrYearRefused_data() {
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
    // A blank after the number is refused, while one before it is accepted, as monthLength shows.
    // The message quotes the text with its blank.
    QTest::newRow("month trailing blank") << "2 "
                                          << "2018" << badMonth.arg("2 ");
    QTest::newRow("year with letter") << "2"
                                      << "20x8" << badYear.arg("20x8");
    QTest::newRow("year empty") << "2"
                                << "" << badYear.arg("");
    // Too large for a 32-bit int, whose largest value is 2147483647; it gets the same message as a
    // year that is no number.
    QTest::newRow("year too big") << "2"
                                  << "99999999999" << badYear.arg("99999999999");
}

void TestReadCorrection::badMonthOrYearRefused() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Month] = month;
    header[ProtocolHeader::Year] = year;
    GridModel grid;
    fillStartTexts(grid);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, unguardedFile(header, grid)));
    ProtocolReader reader;
    QCOMPARE(errorOf([&] { reader.read(path); }), message);
}

void TestReadCorrection::beyondTheTableIgnored() {
    // Line 3 carries 25 fields before its header value would be; lines 41 to
    // 45 follow the 37 lines (and 38 to 40 are empty).
    QByteArray bytes = EarlierFile;
    bytes.replace("1;8;30;", "1;8;30;a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;");
    bytes += "\r\n\r\n\r\n";
    for (int line = 41; line <= 45; ++line)
        bytes += "x;y;z;\r\n";
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, bytes));
    ProtocolReader reader;
    const CorrectionData data = reader.read(path);
    const ParsedProtocol &table = reader.parsed();
    QCOMPARE(table.field(3, 3), QStringLiteral("30"));
    QCOMPARE(table.field(22, 3), QStringLiteral("s"));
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

void TestReadCorrection::tableEmptiedBetweenReads() {
    TEMP_FOLDER(dir);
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

void TestReadCorrection::missingFileAndReadErrorDiffer() {
    TEMP_FOLDER(dir);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("adresar.csv")));
    ProtocolReader reader;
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
        reader.read(QStringLiteral("/proc/self/mem"));
    } catch (const MissingFileError &) {
        QFAIL("a read error reported as a missing file");
    } catch (const ProtokolError &e) {
        readError = true;
        const QString lead = QString::fromUtf8("Soubor „mem“ nelze načíst: ");
        QVERIFY2(e.message().startsWith(lead), qPrintable(e.message()));
        QVERIFY(e.message().size() > lead.size());
    }
    QVERIFY(readError);
#endif
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReadCorrection)
#include "tst_read_correction.moc"
