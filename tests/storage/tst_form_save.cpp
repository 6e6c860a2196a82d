// SPDX-License-Identifier: GPL-3.0-or-later
// "Uložit" in the form: the file a sheet is saved to, the question before
// replacing one, and the saves refused.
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

// Clicks the form's save button in a new fixture for each case and compares the bytes that land in
// the fixture's directory. A test scripts the dialog answers in fx.dialogs->answers and then
// checks fx.dialogs->shown, which collects questions and errors in order, so a missing or extra
// dialog fails as surely as a wrong file. The order these tests pin down is: summation and the
// checks of name and values, then the save question, then the question about replacing, then the
// write. Answers have to be set before the click that uses them. Qt Test runs a slot once per row
// of its _data partner.
class TestFormSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveStartSheet();
    void declineSaving();
    void secondSaveAsksBeforeReplacing_data();
    void secondSaveAsksBeforeReplacing();
    void otherMonthOrStationIsAnotherFile_data();
    void otherMonthOrStationIsAnotherFile();
    void fileNameFromHeader_data();
    void fileNameFromHeader();
    void monthNotANumberRefused_data();
    void monthNotANumberRefused();
    void nameOutsideTheDirectoryRefused_data();
    void nameOutsideTheDirectoryRefused();
    void failedWriteKeepsWhatWasThere_data();
    void failedWriteKeepsWhatWasThere();
    void sumsAreFreshInTheFile();
    void summationFailureWritesNothing();
    void valueTheFileCannotHoldRefused_data();
    void valueTheFileCannotHoldRefused();
};

// The reference case: one yes, one question, one file. The start sheet's month 1 becomes the two
// digits "01" in the name, while the bytes have to equal StartSheetFile exactly.
void TestFormSave::saveStartSheet() {
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral("201801_000.csv")});
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), StartSheetFile);
}

// The listing must be empty after a no, so neither the file nor a temporary one may be left
// behind.
void TestFormSave::declineSaving() {
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {false};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormSave::secondSaveAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Ne keeps the old file") << false;
    QTest::newRow("Ano replaces it") << true;
}

// The sheet is changed between the saves. Otherwise the old and the new file would hold the same
// bytes, and the two rows could not be told apart.
void TestFormSave::secondSaveAsksBeforeReplacing() {
    QFETCH(bool, replace);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString name = QStringLiteral("201801_000.csv");
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(readBytes(fx.path(name)), StartSheetFile);

    control<QLineEdit>(fx.form, "Edit1")->setText(QStringLiteral("Ondřejov"));
    fillThreeDays(fx.cells());
    // The list grows with each dialog, so the question of the first save is dropped before the
    // second is judged.
    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true, replace};
    control<QPushButton>(fx.form, "Button1")->click();
    // Both questions come up in both rows, because the first answer is yes each time; only the
    // second answer decides whether the file changes.
    QCOMPARE(fx.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(name)}));
    ProtocolBytes changed = threeDaysFile();
    // The byte f8 is "ř" in Windows-1250. The literal is split because "e" is a hex digit too and
    // would otherwise be taken into the escape.
    changed.header[ProtocolHeader::StationName] = "Ond\xf8"
                                                  "ejov";
    QCOMPARE(readBytes(fx.path(name)), replace ? changed.bytes() : StartSheetFile);
    // A replaced file leaves no backup or temporary file beside it.
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
}

void TestFormSave::otherMonthOrStationIsAnotherFile_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("secondName");
    QTest::newRow("month") << int(ProtocolHeader::Month) << "2"
                           << "201802_000.csv";
    QTest::newRow("station number") << int(ProtocolHeader::StationNumber) << "001"
                                    << "201801_001.csv";
}

void TestFormSave::otherMonthOrStationIsAnotherFile() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, secondName);
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();

    ProtocolHeader header = fx.form->sheet().header();
    header.values[field] = value;
    fx.form->sheet().setHeader(header);
    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    ProtocolBytes second;
    second.header[field] = value.toLatin1();
    QCOMPARE(readBytes(fx.path(secondName)), second.bytes());
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), StartSheetFile);
    QCOMPARE(entries(fx.dir.path()), (QStringList{QStringLiteral("201801_000.csv"), secondName}));
}

// The name is the year as typed, the month as a number of at least two digits, "_", the station
// number as typed, and ".csv". Year "18" with month "3" thus gives "1803_000.csv"; the year is not
// widened to four digits.
void TestFormSave::fileNameFromHeader_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("name");
    QTest::newRow("year 18, month 3") << "18"
                                      << "3"
                                      << "000"
                                      << "1803_000.csv";
    // The month only has to be a number; its range plays no part in the name.
    QTest::newRow("month 13 is not tested") << "2018"
                                            << "13"
                                            << "000"
                                            << "201813_000.csv";
    QTest::newRow("blanks stay") << " 2018"
                                 << "1"
                                 << "0 1"
                                 << " 201801_0 1.csv";
    // Two dots in the station number make an ordinary name in the directory.
    QTest::newRow("station ..") << "2018"
                                << "1"
                                << ".."
                                << "201801_...csv";
}

void TestFormSave::fileNameFromHeader() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    FormFixture fx;
    QVERIFY(fx.start());
    control<QLineEdit>(fx.form, "Edit5")->setText(year);
    control<QComboBox>(fx.form, "ComboBox1")->setEditText(month);
    control<QLineEdit>(fx.form, "Edit2")->setText(station);
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
    // The header fields are expected exactly as typed, blanks included, so the padding of the
    // month must not find its way back into the file.
    ProtocolBytes expected;
    expected.header[ProtocolHeader::Year] = year.toLatin1();
    expected.header[ProtocolHeader::Month] = month.toLatin1();
    expected.header[ProtocolHeader::StationNumber] = station.toLatin1();
    QCOMPARE(readBytes(fx.path(name)), expected.bytes());
}

void TestFormSave::monthNotANumberRefused_data() {
    QTest::addColumn<QString>("month");
    QTest::newRow("letter") << "x";
    QTest::newRow("empty") << "";
    QTest::newRow("month name") << "únor";
}

// The error is the only entry in the list, so the month is converted before the save question is
// asked. Two yes answers are ready all the same: a save that got past the conversion could then go
// through and would show up in the directory.
void TestFormSave::monthNotANumberRefused() {
    QFETCH(QString, month);
    FormFixture fx;
    QVERIFY(fx.start());
    control<QComboBox>(fx.form, "ComboBox1")->setEditText(month);
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: '%1' is not a valid integer value.").arg(month)});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormSave::nameOutsideTheDirectoryRefused_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("directory"); // made beforehand, so that the path would exist
    QTest::addColumn<QString>("message");
    const QString separator =
        QStringLiteral("Protokol nelze uložit: název souboru „%1“ obsahuje znak „%2“, který "
                       "odděluje složky.");
    QTest::newRow("slash in the station number")
        << "2018"
        << "a/b"
        << "201801_a" << separator.arg(QStringLiteral("201801_a/b.csv"), QStringLiteral("/"));
    QTest::newRow("way back up in the year")
        << "sub/../2018"
        << "000"
        << "sub" << separator.arg(QStringLiteral("sub/../201801_000.csv"), QStringLiteral("/"));
    QTest::newRow("backslash") << "2018"
                               << "..\\000"
                               << ""
                               << separator.arg(QStringLiteral("201801_..\\000.csv"),
                                                QStringLiteral("\\"));
    QTest::newRow("control character")
        << "2018"
        << "0\t0"
        << ""
        << QStringLiteral("Protokol nelze uložit: název souboru „201801_0\\x090.csv“ obsahuje "
                          "řídicí znak (kód U+0009).");
}

void TestFormSave::nameOutsideTheDirectoryRefused() {
    QFETCH(QString, year);
    QFETCH(QString, station);
    QFETCH(QString, directory);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    if (!directory.isEmpty())
        QVERIFY(QDir(fx.dir.path()).mkdir(directory));
    // Taken after the directory is made, so the comparison at the end finds only what the save
    // itself added or removed.
    const QStringList before = entries(fx.dir.path());
    control<QLineEdit>(fx.form, "Edit5")->setText(year);
    control<QLineEdit>(fx.form, "Edit2")->setText(station);
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + message});
    QCOMPARE(entries(fx.dir.path()), before);
    // The outer listing does not show what lies inside the directory, so a file written through
    // the slash has to be looked for there.
    if (!directory.isEmpty())
        QCOMPARE(entries(fx.path(directory)), QStringList{});
}

void TestFormSave::failedWriteKeepsWhatWasThere_data() {
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("directoryAtTarget");
    QTest::newRow("a directory where the file would go") << "000" << true;
    // The name is as long as a name may be; the temporary file beside it
    // would need a longer one.
    QTest::newRow("no room for the temporary file's name") << QString(244, u'a') << false;
}

// Both rows get past the questions and fail only in the write itself. What stood at the target
// must survive, and the listing must show no leftover temporary file.
void TestFormSave::failedWriteKeepsWhatWasThere() {
    QFETCH(QString, station);
    QFETCH(bool, directoryAtTarget);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString name = QStringLiteral("201801_") + station + QStringLiteral(".csv");
    // Guards the premise of each row: 7 characters of "201801_", the station number and 4 of
    // ".csv" make 14 with "000" and 255 with 244 letters.
    QCOMPARE(name.size(), directoryAtTarget ? 14 : 255);
    const QByteArray old("star\xfd obsah;\r\n");
    QString oldFile = fx.path(name);
    // The old bytes go into a file inside the directory, so that a save which cleared the
    // directory out of its way would be noticed.
    if (directoryAtTarget) {
        QVERIFY(QDir(fx.dir.path()).mkdir(name));
        oldFile = fx.path(name + QStringLiteral("/uvnitr.txt"));
    }
    QVERIFY(writeBytes(oldFile, old));
    const QStringList before = entries(fx.dir.path());

    control<QLineEdit>(fx.form, "Edit2")->setText(station);
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    const QStringList &shown = fx.dialogs->shown;
    // A directory is no file to replace: nobody is asked about it.
    QStringList questions{SaveQuestion};
    if (!directoryAtTarget)
        questions << replaceQuestion(name);
    // All entries but the last must be the questions. An empty list fails here, before last() is
    // called on it.
    QCOMPARE(shown.mid(0, shown.size() - 1), questions);
    const QString lead = QStringLiteral("error: Soubor „%1“ nelze zapsat: ")
                             .arg(QDir::toNativeSeparators(fx.path(name)));
    QVERIFY2(shown.last().startsWith(lead), qPrintable(shown.last()));
    // The wording after the lead comes from the system and varies, so only its presence is tested.
    QVERIFY2(shown.last().size() > lead.size() + 1, "the system's error text is missing");

    QCOMPARE(readBytes(oldFile), old);
    QCOMPARE(QFileInfo(fx.path(name)).isDir(), directoryAtTarget);
    QCOMPARE(entries(fx.dir.path()), before);
}

// Saving runs the summation itself, so the file must not carry the sums of an earlier click on the
// grid.
void TestFormSave::sumsAreFreshInTheFile() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells());
    fx.cells().setText(4, 2, QStringLiteral("5"));
    clickGrid(fx.form);
    // Makes sure that old sums really stand in the sheet before the edit; without them the test
    // would not show that saving replaces them. The 9,7% is 3 observed days of 31.
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));
    QCOMPARE(fx.cell(16, 35), QStringLiteral("9,7%"));

    // Observations edited after the last summation.
    fx.cells().setText(3, 3, QStringLiteral("7"));
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    // Column 3 had the sum 6, and the 7 entered since makes it 13; over three filled cells that is
    // 4,3. Column 4 has the sum 5 and the mean 5,0, because a mean divides by the filled cells of
    // its column and not by the 3 observed days.
    ProtocolBytes expected = threeDaysFile();
    expected.dayCells[0] = rowCells({"8", "30", "2", "5"});
    expected.dayCells[1] = rowCells({"9", "", "7"});
    expected.sumCells =
        rowCells({"", "", "13", "5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "N=3"});
    expected.averageCells = rowCells(
        {"", "", "4,3", "5,0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "9,7%"});
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), expected.bytes());
    // The new sums are shown in the sheet as well, not just written to the file.
    QCOMPARE(fx.cell(3, 34), QStringLiteral("13"));
    QCOMPARE(fx.cell(3, 35), QStringLiteral("4,3"));
}

// "1.5" is no integer, so the summation stops with an error before any question. Column 3 comes
// before the bad cell's column and has values to add, yet its sum cell must stay empty: no partial
// sums are left in the sheet.
void TestFormSave::summationFailureWritesNothing() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells());
    fx.cells().setText(5, 4, QStringLiteral("1.5"));
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: '1.5' is not a valid integer value.")});
    QCOMPARE(fx.cell(3, 34), QString());
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

// Each message names the place at fault by its label on the form. Grid row 1 + n holds day n, so
// row 6 is reported as day 5; column and row are ignored when a header field is given.
void TestFormSave::valueTheFileCannotHoldRefused_data() {
    // field >= 0: that header field; -1: the cell (column, row).
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString semicolon = QStringLiteral(
        "Protokol nelze uložit: %1 obsahuje znak „;“, který v souboru odděluje pole.");
    const QString foreign = QStringLiteral("Protokol nelze uložit: %1 obsahuje znak „Ω“, který "
                                           "nelze zapsat v kódování Windows-1250.");
    const QString lineBreak = QStringLiteral("Protokol nelze uložit: %1 obsahuje konec řádku.");

    QTest::newRow("station name ;") << int(ProtocolHeader::StationName) << 0 << 0 << "A;B"
                                    << semicolon.arg(QStringLiteral("pole „Hvězdárna (stanice)“"));
    // A plain file name, yet the value would break its line.
    QTest::newRow("station number ;") << int(ProtocolHeader::StationNumber) << 0 << 0 << "0;0"
                                      << semicolon.arg(QStringLiteral("pole „číslo (stanice)“"));
    QTest::newRow("contact omega") << int(ProtocolHeader::Contact) << 0 << 0 << "tel Ω"
                                   << foreign.arg(QStringLiteral("pole „tel..   email“"));
    QTest::newRow("method line break") << int(ProtocolHeader::Method) << 0 << 0 << "a\nb"
                                       << lineBreak.arg(QStringLiteral("pole „Metoda:“"));
    QTest::newRow("observer 9 omega") << int(ProtocolHeader::Observer9) << 0 << 0 << "Ω"
                                      << foreign.arg(QStringLiteral("pole „pozorovatel č.9“"));
    QTest::newRow("remark ;") << -1 << 16 << 6 << "mraky; opar"
                              << semicolon.arg(QStringLiteral("buňka dne 5 ve sloupci „Poznámka“"));
    QTest::newRow("remark line break")
        << -1 << 16 << 10 << "mraky\r\nopar"
        << lineBreak.arg(QStringLiteral("buňka dne 9 ve sloupci „Poznámka“"));
    QTest::newRow("remark omega") << -1 << 16 << 2 << "Ω"
                                  << foreign.arg(
                                         QStringLiteral("buňka dne 1 ve sloupci „Poznámka“"));
    QTest::newRow("observer number ;")
        << -1 << 15 << 4 << "1;2"
        << semicolon.arg(QStringLiteral("buňka dne 3 ve sloupci „Č.Poz.“"));
    // No reader would take the file back.
    QTest::newRow("remark as long as a whole line may be")
        << -1 << 16 << 28 << QString(MaxLineBytes, u'x')
        << QStringLiteral("Protokol nelze uložit: řádek 29 souboru by byl delší než 32767 znaků; "
                          "nejdelší je na něm buňka dne 27 ve sloupci „Poznámka“.");
}

void TestFormSave::valueTheFileCannotHoldRefused() {
    QFETCH(int, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells());
    if (field >= 0) {
        ProtocolHeader header = fx.form->sheet().header();
        header.values[field] = value;
        fx.form->sheet().setHeader(header);
    } else {
        fx.cells().setText(column, row, value);
    }
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + message});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

// The form consists of widgets and needs a GUI application object, which this macro creates. The
// moc output is included at the end because it needs the complete class.
QTEST_MAIN(TestFormSave)
#include "tst_form_save.moc"
