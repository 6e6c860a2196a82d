// SPDX-License-Identifier: GPL-3.0-or-later
// "Oprava" in the form: a protocol read back into the sheet and saved again.
#include "formfilestest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/formstate.h"
#include "common/gridfill.h"
#include "common/ownhome.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolfolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

// Drives the form through its dialogs to check what "Oprava" does with a protocol file: nothing at
// all when no usable file is picked, otherwise a reload of header, days and totals that can be
// saved again. A test queues the file and the answers in the fixture's dialogs, clicks the
// buttons, then compares the list of dialogs shown, the grid cells and the bytes on disk. Answers
// have to be queued before the click that uses them. Grid cells are addressed as column, row: day
// d is in row d + 1, sums in row 34, averages in row 35.
class TestFormOprava : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opravaWithoutAFile_data();
    void opravaWithoutAFile();
    void roundTrip_data();
    void roundTrip();
    void opravaMonthLength_data();
    void opravaMonthLength();
    void semicolonInOldStationName();
    void utf8ProtocolReadAndSavedInWindows1250_data();
    void utf8ProtocolReadAndSavedInWindows1250();
    void correctedSheetSavedUnderItsHeadersName();
};

void TestFormOprava::opravaWithoutAFile_data() {
    QTest::addColumn<QString>("choice"); // empty: cancelled; ending in "/": a directory
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << ""
                               << "message: Nebyl vybrán soubor !! ";
    QTest::newRow("typed name that does not exist") << "neni.csv"
                                                    << "message: Soubor neexistuje";
    QTest::newRow("a directory") << "adresar.csv/"
                                 << "message: Soubor neexistuje";
}

// The trailing "/" is only a mark for the test: it is cut off and a real directory of that name is
// made, so the dialog returns a path that exists but is no file. The expected message is the same
// as for a missing one.
void TestFormOprava::opravaWithoutAFile() {
    QFETCH(QString, choice);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    if (choice.endsWith(u'/')) {
        choice.chop(1);
        QVERIFY(QDir(fx.dir.path()).mkdir(choice));
    }
    // The helper types a month, presses through the reopening with this choice and returns the
    // sheet's state from before it, so an equal state afterwards shows that the failed choice
    // cleared nothing.
    const QStringList before = reopenOverATypedMonth(fx, choice);
    QCOMPARE(fx.dialogs->shown, (QStringList{ReopenQuestion, openDialog(*fx.form), message}));
    QCOMPARE(sheetState(*fx.form), before);
    // The typed month's sums, as they were made before.
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=30"));
}

void TestFormOprava::roundTrip_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("the folder started in") << QString();
    // As a user's documents are named on a Czech Windows or Linux desktop.
    QTest::newRow("a folder with Czech letters") << QStringLiteral("Tomáš/Dokumenty/Pozorování");
}

void TestFormOprava::roundTrip() {
    QFETCH(QString, folder);
    FormFixture first;
    const QString protocols = first.path(folder);
    QVERIFY(QDir().mkpath(protocols));
    QVERIFY(first.startIn(protocols));
    fillCzechMonth(first);
    QCOMPARE(first.form->sheet().daysInMonth(), 30);
    first.dialogs->answers = {true};
    control<QPushButton>(first.form, "Button1")->click();
    QCOMPARE(first.dialogs->shown, QStringList{SaveQuestion});
    const QString saved = QDir(protocols).filePath(QStringLiteral("202304_Ž42.csv"));
    QVERIFY(QFileInfo(saved).isFile());

    FormFixture fresh;
    QVERIFY(fresh.start());
    QCOMPARE(fresh.form->sheet().header().values, startHeader().values);
    fresh.dialogs->files = {saved};
    control<QPushButton>(fresh.form, "Oprava")->click();
    QCOMPARE(fresh.dialogs->shown, QStringList{openDialog(*fresh.form)});
    QCOMPARE(fresh.form->sheet().header().values, czechHeader().values);
    QCOMPARE(fresh.form->sheet().daysInMonth(), 30);
    for (int row = 0; row < GridModel::RowCount; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            QCOMPARE(fresh.cell(column, row), first.cell(column, row));
    }
    int sum = 0;
    for (int day = 1; day <= 30; ++day)
        sum += day * 3 % 13;
    QCOMPARE(fresh.cell(3, 34), QString::number(sum));
    QCOMPARE(fresh.cell(16, 2), QStringLiteral("oblačno, slabý opar – den 1"));
    QCOMPARE(fresh.cell(16, 34), QStringLiteral("N=30"));
    QCOMPARE(fresh.cell(16, 35), QStringLiteral("100,0%"));
    QCOMPARE(fresh.cell(0, 32), QString());
}

// The years cover the leap rule: 2020 is divisible by 4, 2000 by 400, while 2100 is divisible by
// 100 but not by 400 and keeps 28 days. Each day's value is its own number, so 28 days sum to 406
// with average 14,5 and 29 days to 435 with average 15,0. Counting all 31 lines would give 496.
void TestFormOprava::opravaMonthLength_data() {
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("average");
    QTest::newRow("February 2019") << QByteArray("2019") << 28 << "406"
                                   << "14,5";
    QTest::newRow("February 2020") << QByteArray("2020") << 29 << "435"
                                   << "15,0";
    QTest::newRow("February 2000") << QByteArray("2000") << 29 << "435"
                                   << "15,0";
    QTest::newRow("February 2100") << QByteArray("2100") << 28 << "406"
                                   << "14,5";
}

void TestFormOprava::opravaMonthLength() {
    QFETCH(QByteArray, year);
    QFETCH(int, days);
    QFETCH(QString, sum);
    QFETCH(QString, average);
    // Edited by hand: all 31 day lines numbered and filled, and sums that
    // do not fit the days at all.
    ProtocolBytes file;
    file.header[ProtocolHeader::Month] = "2";
    file.header[ProtocolHeader::Year] = year;
    for (int day = 1; day <= 31; ++day)
        file.dayCells[day - 1] =
            rowCells({"8", "", QByteArray::number(day), "", "", "", "", "", "", "", "", "", "", "",
                      "", "den " + QByteArray::number(day) + " \x9e"});
    file.sumCells =
        rowCells({"", "", "999", "", "", "", "", "", "", "", "", "", "", "", "", "N=1"});
    file.averageCells =
        rowCells({"", "", "1,0", "", "", "", "", "", "", "", "", "", "", "", "", "55,5%"});

    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("unor.csv")), file.bytes()));
    // The sheet shown before: every one of 31 days observed.
    for (int day = 1; day <= 31; ++day) {
        for (int column = 1; column < GridModel::ColumnCount; ++column)
            fx.cells().setText(column, day + 1,
                               column == 16 ? QStringLiteral("stará") : QStringLiteral("7"));
    }
    clickGrid(fx.form);
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=31"));

    fx.dialogs->files = {fx.path(QStringLiteral("unor.csv"))};
    fx.dialogs->choices = {Dialogs::Choice::No};
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown, (QStringList{ReopenQuestion, openDialog(*fx.form)}));
    QCOMPARE(fx.form->sheet().daysInMonth(), days);
    QCOMPARE(control<QComboBox>(fx.form, "ComboBox1")->currentText(), QStringLiteral("2"));
    for (int day = 1; day <= 31; ++day) {
        const bool inMonth = day <= days;
        for (int column = 0; column < GridModel::ColumnCount; ++column) {
            QString expected;
            if (inMonth && (column == 0 || column == 3))
                expected = QString::number(day);
            else if (inMonth && column == 1)
                expected = QStringLiteral("8");
            else if (inMonth && column == 16)
                expected = QStringLiteral("den %1 ž").arg(day);
            QCOMPARE(fx.cell(column, day + 1), expected);
        }
    }
    QCOMPARE(fx.cell(3, 34), sum);
    QCOMPARE(fx.cell(3, 35), average);
    QCOMPARE(fx.cell(4, 34), QStringLiteral("0"));
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=%1").arg(days));
    QCOMPARE(fx.cell(16, 35), QStringLiteral("100,0%"));
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), int(GridModel::SumRow));
}

void TestFormOprava::semicolonInOldStationName() {
    // Written by an earlier version, which let a ";" into the station name.
    ProtocolBytes file;
    file.header[ProtocolHeader::StationName] = "A;B";
    file.header[ProtocolHeader::Month] = "3";
    FormFixture fx;
    QVERIFY(writeBytes(fx.path(QStringLiteral("201803_000.csv")), file.bytes()));
    QVERIFY(fx.start());
    ProtocolHeader expected = startHeader();
    expected[ProtocolHeader::Month] = QStringLiteral("3");
    expected[ProtocolHeader::StationName] = QStringLiteral("AB;");
    QCOMPARE(fx.form->sheet().header().values, expected.values);

    fx.dialogs->files = {fx.path(QStringLiteral("201803_000.csv"))};
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{openDialog(*fx.form)});
    expected[ProtocolHeader::StationName] = QStringLiteral("A");
    QCOMPARE(fx.form->sheet().header().values, expected.values);
}

// The two rows that save share one remark, because the expected bytes are written out for it in
// the test. The refused rows use characters with no Windows-1250 code; the last one takes two
// UTF-16 units, and the message must show it whole.
void TestFormOprava::utf8ProtocolReadAndSavedInWindows1250_data() {
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QString>("remark");  // of day 3
    QTest::addColumn<QString>("refusal"); // of the save; empty: saved
    const QString lacking = QStringLiteral("Protokol nelze uložit: buňka dne 3 ve sloupci "
                                           "„Poznámka“ obsahuje znak „%1“, který nelze zapsat v "
                                           "kódování Windows-1250.");
    QTest::newRow("UTF-8") << false << QStringLiteral("slabý opar – ž") << QString();
    QTest::newRow("UTF-8 with a byte order mark")
        << true << QStringLiteral("slabý opar – ž") << QString();
    QTest::newRow("a letter Windows-1250 lacks")
        << false << QStringLiteral("Ω Centauri") << lacking.arg(QStringLiteral("Ω"));
    QTest::newRow("a character beyond the basic plane")
        << true << QStringLiteral("slunce 🌞") << lacking.arg(QStringLiteral("🌞"));
}

void TestFormOprava::utf8ProtocolReadAndSavedInWindows1250() {
    QFETCH(bool, byteOrderMark);
    QFETCH(QString, remark);
    QFETCH(QString, refusal);
    // The sheet of three days under a header with Czech letters, as the
    // program saves it but for the encoding.
    ProtocolBytes file = threeDaysFile();
    file.header[ProtocolHeader::StationName] = "Lidov\xe1 hv\xeczd\xe1rna";
    file.header[ProtocolHeader::StationAddress] = "Na Kope\xe8ku 7";
    file.header[ProtocolHeader::Observer1] = "\xd8"
                                             "eho\xf8 \x8a\x9d"
                                             "astn\xfd";
    file.dayCells[2] =
        rowCells({"10", "", "4", "", "", "", "", "", "", "", "", "", "", "", "", "@"});
    const QByteArray utf8 = asUtf8(file.bytes(), byteOrderMark).replace("@", remark.toUtf8());
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = QStringLiteral("Lidová hvězdárna");
    header[ProtocolHeader::StationAddress] = QStringLiteral("Na Kopečku 7");
    header[ProtocolHeader::Observer1] = QStringLiteral("Řehoř Šťastný");

    // Newest in the folder: the start-up restores its header.
    const QString name = QStringLiteral("201801_000.csv");
    FormFixture fx;
    QVERIFY(writeBytes(fx.path(name), utf8));
    QVERIFY(fx.start());
    QCOMPARE(fx.form->sheet().header().values, header.values);
    QCOMPARE(fx.dialogs->shown, QStringList());

    fx.dialogs->files = {fx.path(name)};
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown,
             (QStringList{openDialog(*fx.form),
                          QStringLiteral("information: Soubor byl uložen v kódování UTF-8, písmena "
                                         "jsou načtena správně; Uložit jej zapíše ve "
                                         "Windows-1250.")}));
    QCOMPARE(fx.form->sheet().header().values, header.values);
    QCOMPARE(fx.cell(16, 4), remark);
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=3"));

    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    if (!refusal.isEmpty()) {
        // Nothing is written in place of a letter: the file stays as it was.
        QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + refusal});
        QCOMPARE(readBytes(fx.path(name)), utf8);
        return;
    }
    QCOMPARE(fx.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(name)}));
    QCOMPARE(readBytes(fx.path(name)), file.bytes().replace("@", "slab\xfd opar \x96 \x9e"));
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
}

void TestFormOprava::correctedSheetSavedUnderItsHeadersName() {
    ProtocolBytes file = threeDaysFile();
    file.header[ProtocolHeader::StationName] = "Hv\xeczd\xe1rna \x8e\xef\xe1rek";
    file.header[ProtocolHeader::StationNumber] = "123";
    file.header[ProtocolHeader::Month] = "5";
    file.header[ProtocolHeader::Year] = "2021";
    file.header[ProtocolHeader::Observer1] = "Nov\xe1k";
    FormFixture fx;
    QVERIFY(fx.start());
    const QString copy = fx.path(QStringLiteral("kopie.csv"));
    QVERIFY(writeBytes(copy, file.bytes()));

    fx.dialogs->files = {copy};
    control<QPushButton>(fx.form, "Oprava")->click();
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, (QStringList{openDialog(*fx.form), SaveQuestion}));
    QCOMPARE(entries(fx.dir.path()),
             (QStringList{QStringLiteral("202105_123.csv"), QStringLiteral("kopie.csv")}));
    QCOMPARE(readBytes(fx.path(QStringLiteral("202105_123.csv"))), file.bytes());
    QCOMPARE(readBytes(copy), file.bytes());
}

// The class is declared in a .cpp file, so the moc output has to be included here; without it the
// code behind Q_OBJECT would be missing at link time.
QTEST_MAIN(TestFormOprava)
#include "tst_form_oprava.moc"
