// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {

// Columns 1 to 16 of a grid row as the file holds them, each followed by
// ";": the given texts first, the rest empty.
QByteArray rowCells(const QList<QByteArray> &texts) {
    // The padding brings the row to 16 ";" whatever the count of texts, which may be at most 16.
    // Three texts such as "8", "30" and "2" give "8;30;2;" and thirteen more ";".
    QByteArray out;
    for (const QByteArray &text : texts)
        out += text + ';';
    return out + QByteArray(16 - texts.size(), ';');
}

// A protocol file put together here byte by byte in Windows-1250, laid out
// the way the program saves one; by default the sheet of a fresh start.
struct ProtocolBytes {
    // The first eleven fields are those of the start sheet; the nine observers after them have no
    // initializer and are empty. The fields follow the order of ProtocolHeader, so tests change
    // one by its index before taking the bytes.
    std::array<QByteArray, ProtocolHeader::FieldCount> header{
        QByteArray(), "000",        QByteArray(), QByteArray(),    "1", "2018", "Refraktor",
        QByteArray(), QByteArray(), QByteArray(), "Projekc\xed na"};
    int days = 31;
    // Columns 1 to 16 of days 1 to 31 (see rowCells); empty for none.
    std::array<QByteArray, 31> dayCells{};
    QByteArray sumCells;
    QByteArray averageCells;

    // Builds the table first, 37 lines in the order of the grid's rows, so line n holds grid row n
    // - 1. The header is then appended to the ends of the first 21 lines, because the file has
    // table and header side by side. The list is built anew on each call, so a test can change a
    // field, call again and measure a line, as opravaLineBound does.
    QList<QByteArray> lines() const {
        const QByteArray *const labels = HeaderLabelBytes;
        const auto cells = [](const QByteArray &c) { return c.isEmpty() ? rowCells({}) : c; };
        QList<QByteArray> out;
        out << "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;";
        out << ";h;m;;;;;;;;rS;rJ;;;;;;";
        // Day d lands in line d + 2. All 31 lines are written even for a shorter month; the days
        // past its end just lose their number.
        for (int day = 1; day <= 31; ++day)
            out << (day <= days ? QByteArray::number(day) : QByteArray()) + ';' +
                       cells(dayCells[day - 1]);
        out << QByteArray(17, ';');
        out << "Suma;" + cells(sumCells);
        out << "Pr\xf9m.;" + cells(averageCells);
        out << QByteArray(17, ';');
        for (int n = 1; n <= 21; ++n) {
            QByteArray part;
            if (n <= 11)
                part = labels[n - 1] + ';' + header[n - 1] + ';';
            else if (n == 12)
                part = "Pozorovatel\xe9:;" + header[n - 1] + ';';
            else if (n <= 20)
                part = ';' + header[n - 1] + ';';
            else
                part = ";";
            out[n - 1] += ';' + part;
        }
        return out;
    }

    QByteArray bytes() const { return lines().join("\r\n") + "\r\n"; }
};

// The spaces are part of the text as the dialog shows it; the tests compare whole strings, so one
// space fewer fails them.
QString replaceQuestion(const QString &name) {
    return QStringLiteral("question: Soubor  ") + name +
           QStringLiteral("  již existuje.   Přepsat ? ");
}

// What the scripted dialogs record for the file dialog: the filter, then the folder it opens in. A
// wrong start folder therefore fails the comparison too.
QString openDialog(const TForm1 &form) {
    return QStringLiteral("open: Soubory CSV|*.csv|") + form.protocolFolder();
}

// A month of April 2023 with Czech letters in every text field of the header
// and in every remark; every day observed.
ProtocolHeader czechHeader() {
    // Each character has a code in Windows-1250, or the save in roundTrip would be refused. The
    // station number goes into the file name, which becomes "202304_Ž42.csv".
    ProtocolHeader h;
    h.values = {QStringLiteral("Lidová hvězdárna Žďár"),
                QStringLiteral("Ž42"),
                QStringLiteral("Náměstí Míru 1 Třebíč"),
                QStringLiteral("tel. 568 111 222 – hvězdárna@třebíč.cz"),
                QStringLiteral("4"),
                QStringLiteral("2023"),
                QStringLiteral("Refraktor – čočkový"),
                QStringLiteral("80 průměr"),
                QStringLiteral("1200 ohnisko"),
                QStringLiteral("25 okulár"),
                QStringLiteral("Projekcí na průměr 25 cm"),
                QStringLiteral("Řehoř Šťastný"),
                QStringLiteral("Dvořáková Jiřina"),
                QStringLiteral("Nováček Ondřej"),
                QStringLiteral("Ďurišová Ťána"),
                QStringLiteral("Úlehla Ůdolní"),
                QStringLiteral("Čížek Žaneta"),
                QStringLiteral("Kříž Ludmila"),
                QStringLiteral("Šimáčková Ilona"),
                QStringLiteral("Žďárský Tomáš")};
    return h;
}

// Gives each cell a value that can be computed again from column and day, so a test can derive a
// sum without storing the month. The numbers are whole, as the summation refuses others: column 3
// of day 5 gives 15 % 13 = 2. Column 15 stays between 1 and 9.
QString observation(int column, int day) {
    switch (column) {
    case 1:
        return QString::number(7 + day % 10);
    case 2:
        return QString::number(day % 60);
    case 15:
        return QString::number(day % 9 + 1);
    case 16:
        return QStringLiteral("oblačno, slabý opar – den %1").arg(day);
    default:
        return QString::number(day * column % 13);
    }
}

// Needs a started form. The order matters: the header brings month 4 and year 2023, choosing the
// month makes the day rows those of April, and then the cells of its 30 days are filled.
void fillCzechMonth(FormFixture &fx) {
    fx.form->setHeader(czechHeader());
    // The month is set the way the user changes it, so the day rows follow.
    control<QComboBox>(fx.form, "ComboBox1")->setFocus();
    chooseMonthAsIs(fx.form);
    for (int day = 1; day <= 30; ++day) {
        for (int column = 1; column < GridModel::ColumnCount; ++column)
            fx.cells().setText(column, day + 1, observation(column, day));
    }
}

// "Oprava" over a sheet with a month typed in and summed, the typed month let
// go; the file is chosen in the dialog, or the dialog cancelled when it is
// empty. The sheet as it was before.
QStringList reopenOverATypedMonth(FormFixture &fx, const QString &file) {
    fillCzechMonth(fx);
    clickGrid(fx.form);
    // Taken after the click on the grid has made the sums, so they are part of the state that must
    // survive a refused file.
    const QStringList before = sheetState(*fx.form);
    if (!file.isEmpty())
        fx.dialogs->files = {fx.path(file)};
    // Answers the question about the typed month: go on without saving it.
    fx.dialogs->choices = {Dialogs::Choice::No};
    control<QPushButton>(fx.form, "Oprava")->click();
    return before;
}

// The sheet of a fresh start with the three observed days of fillThreeDays,
// and the sums that the program writes for them.
ProtocolBytes threeDaysFile() {
    ProtocolBytes file;
    file.dayCells[0] = rowCells({"8", "30", "2"});
    file.dayCells[1] = rowCells({"9"});
    file.dayCells[2] = rowCells({"10", "", "4"});
    // Column 3 has values on two of the three days: 2 + 4 = 6, and 6 / 2 = 3,0, so days without a
    // value do not count in the average. Columns 4 to 14 have no value and get a plain 0 in both
    // rows. Three observed days of 31 are 9,7 %.
    file.sumCells =
        rowCells({"", "", "6", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "N=3"});
    file.averageCells = rowCells(
        {"", "", "3,0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "9,7%"});
    return file;
}

// A file of its own for each start-up case: the station name is the file's
// name, so the header shows which file was taken.
ProtocolBytes startUpFile(const QString &name, int month) {
    ProtocolBytes file;
    file.header[ProtocolHeader::StationName] = name.toLatin1();
    file.header[ProtocolHeader::StationAddress] = "Na Kope\xe8ku 7";
    file.header[ProtocolHeader::Month] = QByteArray::number(month);
    file.header[ProtocolHeader::Year] = "2019";
    file.header[ProtocolHeader::Eyepiece] = "25";
    file.header[ProtocolHeader::Method] = "Vizu\xe1ln\xec";
    // The literal is split because a hex escape takes in every hex digit after it: "\xd8e" would
    // be read as one number.
    file.header[ProtocolHeader::Observer1] = "\xd8"
                                             "eho\xf8 \x8a\x9d"
                                             "astn\xfd";
    file.header[ProtocolHeader::Observer9] = "Nov\xe1k";
    return file;
}

// The Unicode counterpart of startUpFile; a field changed in one has to be changed in the other.
// Fields not set here keep their start values, which ProtocolBytes writes by default.
ProtocolHeader startUpHeader(const QString &name, int month) {
    ProtocolHeader h = startHeader();
    h[ProtocolHeader::StationName] = name;
    h[ProtocolHeader::StationAddress] = QStringLiteral("Na Kopečku 7");
    h[ProtocolHeader::Month] = QString::number(month);
    h[ProtocolHeader::Year] = QStringLiteral("2019");
    h[ProtocolHeader::Eyepiece] = QStringLiteral("25");
    h[ProtocolHeader::Method] = QStringLiteral("Vizuálně");
    h[ProtocolHeader::Observer1] = QStringLiteral("Řehoř Šťastný");
    h[ProtocolHeader::Observer9] = QStringLiteral("Novák");
    return h;
}

} // namespace

// The tests drive a real form, mostly through its widgets: "Button1" saves and "Oprava" opens a
// file. Dialogs are scripted: answers, choices and files are set before the click, and shown lists
// what was displayed, in order. Together with the names and bytes found in the folder this pins
// both what the user sees and what reaches the disk. A slot named with "_data" supplies the rows
// for the slot without it.
class TestFormFiles : public QObject {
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

    void opravaWithoutAFile_data();
    void opravaWithoutAFile();
    void roundTrip();
    void opravaMonthLength_data();
    void opravaMonthLength();
    void semicolonInOldStationName();
    void opravaBadMonthOrYearLeavesSheet_data();
    void opravaBadMonthOrYearLeavesSheet();
    void opravaLineBound_data();
    void opravaLineBound();
    void opravaOnAFileThatIsNoProtocol_data();
    void opravaOnAFileThatIsNoProtocol();
    void utf8ProtocolReadAndSavedInWindows1250_data();
    void utf8ProtocolReadAndSavedInWindows1250();
    void correctedSheetSavedUnderItsHeadersName();

    void startUpRestoresNewestHeader_data();
    void startUpRestoresNewestHeader();
    void startUpShortFile();
    void startedInHomeKeepsProtocolsInDocuments();
};

void TestFormFiles::saveStartSheet() {
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    // The name comes from the year, the month in two digits and the station number: 2018, 1 and
    // 000 give 201801_000.csv.
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral("201801_000.csv")});
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), StartSheetFile);
}

void TestFormFiles::declineSaving() {
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {false};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormFiles::secondSaveAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Ne keeps the old file") << false;
    QTest::newRow("Ano replaces it") << true;
}

void TestFormFiles::secondSaveAsksBeforeReplacing() {
    QFETCH(bool, replace);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString name = QStringLiteral("201801_000.csv");
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(readBytes(fx.path(name)), StartSheetFile);

    control<QLineEdit>(fx.form, "Edit1")->setText(QStringLiteral("Ondřejov"));
    fillThreeDays(fx.cells());
    // shown keeps adding up, so the first save's question is cleared away.
    fx.dialogs->shown.clear();
    // The first answer is for the save, the second for the replacing.
    fx.dialogs->answers = {true, replace};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(name)}));
    // Saving sums the sheet first, so the expected file has the sums of the three days although
    // the test did not ask for them.
    ProtocolBytes changed = threeDaysFile();
    changed.header[ProtocolHeader::StationName] = "Ond\xf8"
                                                  "ejov";
    QCOMPARE(readBytes(fx.path(name)), replace ? changed.bytes() : StartSheetFile);
    // No temporary file is left beside the protocol in either case.
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
}

void TestFormFiles::otherMonthOrStationIsAnotherFile_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("secondName");
    QTest::newRow("month") << int(ProtocolHeader::Month) << "2"
                           << "201802_000.csv";
    QTest::newRow("station number") << int(ProtocolHeader::StationNumber) << "001"
                                    << "201801_001.csv";
}

void TestFormFiles::otherMonthOrStationIsAnotherFile() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, secondName);
    FormFixture fx;
    QVERIFY(fx.start());
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();

    ProtocolHeader header = fx.form->header();
    header.values[field] = value;
    // Setting the header from code does not touch the day rows: with month 2 the expected file
    // still has 31 numbered days.
    fx.form->setHeader(header);
    fx.dialogs->shown.clear();
    // One answer is enough: the new name is not taken, so no question about replacing follows.
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    ProtocolBytes second;
    second.header[field] = value.toLatin1();
    QCOMPARE(readBytes(fx.path(secondName)), second.bytes());
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), StartSheetFile);
    QCOMPARE(entries(fx.dir.path()), (QStringList{QStringLiteral("201801_000.csv"), secondName}));
}

void TestFormFiles::fileNameFromHeader_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("name");
    // The month is filled up to two digits, while the year is taken as typed.
    QTest::newRow("year 18, month 3") << "18"
                                      << "3"
                                      << "000"
                                      << "1803_000.csv";
    // Saving accepts a month that opening refuses; see opravaBadMonthOrYearLeavesSheet.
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

void TestFormFiles::fileNameFromHeader() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    FormFixture fx;
    QVERIFY(fx.start());
    // The texts are put straight into the boxes, and the same texts are expected in the file's
    // header, blanks included.
    control<QLineEdit>(fx.form, "Edit5")->setText(year);
    control<QComboBox>(fx.form, "ComboBox1")->setEditText(month);
    control<QLineEdit>(fx.form, "Edit2")->setText(station);
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
    ProtocolBytes expected;
    expected.header[ProtocolHeader::Year] = year.toLatin1();
    expected.header[ProtocolHeader::Month] = month.toLatin1();
    expected.header[ProtocolHeader::StationNumber] = station.toLatin1();
    QCOMPARE(readBytes(fx.path(name)), expected.bytes());
}

void TestFormFiles::monthNotANumberRefused_data() {
    QTest::addColumn<QString>("month");
    QTest::newRow("letter") << "x";
    QTest::newRow("empty") << "";
    QTest::newRow("month name") << "únor";
}

void TestFormFiles::monthNotANumberRefused() {
    QFETCH(QString, month);
    FormFixture fx;
    QVERIFY(fx.start());
    control<QComboBox>(fx.form, "ComboBox1")->setEditText(month);
    // Consent to both questions is at hand, so if the month got past the check, a file would be
    // written and the last comparison would fail.
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    // The month has to be a number before the user is asked anything, so the error is the one
    // dialog shown.
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: '%1' is not a valid integer value.").arg(month)});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormFiles::nameOutsideTheDirectoryRefused_data() {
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
    // This path leads back into the folder itself and is refused all the same: the check is for
    // the separator, not for where the path ends.
    QTest::newRow("way back up in the year")
        << "sub/../2018"
        << "000"
        << "sub" << separator.arg(QStringLiteral("sub/../201801_000.csv"), QStringLiteral("/"));
    // This row has no platform condition: a backslash is refused also where it is an ordinary
    // character in a file name.
    QTest::newRow("backslash") << "2018"
                               << "..\\000"
                               << ""
                               << separator.arg(QStringLiteral("201801_..\\000.csv"),
                                                QStringLiteral("\\"));
    QTest::newRow("control character")
        << "2018"
        << "0\t0"
        << ""
        << QStringLiteral("Protokol nelze uložit: název souboru „201801_0\t0.csv“ obsahuje "
                          "řídicí znak (kód U+0009).");
}

void TestFormFiles::nameOutsideTheDirectoryRefused() {
    QFETCH(QString, year);
    QFETCH(QString, station);
    QFETCH(QString, directory);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    // With the folder in place the write could succeed, so just the check on the name stands in
    // its way.
    if (!directory.isEmpty())
        QVERIFY(QDir(fx.dir.path()).mkdir(directory));
    const QStringList before = entries(fx.dir.path());
    control<QLineEdit>(fx.form, "Edit5")->setText(year);
    control<QLineEdit>(fx.form, "Edit2")->setText(station);
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + message});
    QCOMPARE(entries(fx.dir.path()), before);
    // The folder made beforehand has stayed empty, so nothing was written through it.
    if (!directory.isEmpty())
        QCOMPARE(entries(fx.path(directory)), QStringList{});
}

void TestFormFiles::failedWriteKeepsWhatWasThere_data() {
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("directoryAtTarget");
    QTest::newRow("a directory where the file would go") << "000" << true;
    // The name is as long as a name may be; the temporary file beside it
    // would need a longer one.
    QTest::newRow("no room for the temporary file's name") << QString(244, u'a') << false;
}

void TestFormFiles::failedWriteKeepsWhatWasThere() {
    QFETCH(QString, station);
    QFETCH(bool, directoryAtTarget);
    FormFixture fx;
    QVERIFY(fx.start());
    const QString name = QStringLiteral("201801_") + station + QStringLiteral(".csv");
    // "201801_" has 7 characters and ".csv" 4: with the station 000 that makes 14, with 244
    // letters 255. This guards the case itself; a shorter name would leave room for the temporary
    // file's name and the write could succeed.
    QCOMPARE(name.size(), directoryAtTarget ? 14 : 255);
    const QByteArray old("star\xfd obsah;\r\n");
    QString oldFile = fx.path(name);
    // The file inside keeps the directory from being empty, so it cannot simply be replaced, and
    // its bytes show that it was left alone.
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
    // The long name belongs to an existing file, so here the question about replacing does come
    // up.
    if (!directoryAtTarget)
        questions << replaceQuestion(name);
    // The last entry is the error; those before it are the questions.
    QCOMPARE(shown.mid(0, shown.size() - 1), questions);
    // The rest of the message is the system's own text, which differs between platforms; the test
    // asks just for its presence.
    const QString lead = QStringLiteral("error: Soubor „%1“ nelze zapsat: ").arg(fx.path(name));
    QVERIFY2(shown.last().startsWith(lead), qPrintable(shown.last()));
    QVERIFY2(shown.last().size() > lead.size() + 1, "the system's error text is missing");

    QCOMPARE(readBytes(oldFile), old);
    QCOMPARE(QFileInfo(fx.path(name)).isDir(), directoryAtTarget);
    QCOMPARE(entries(fx.dir.path()), before);
}

void TestFormFiles::sumsAreFreshInTheFile() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells());
    // Column 4 gets one value, on day 1, so its later sum and average are 5 and 5,0.
    fx.cells().setText(4, 2, QStringLiteral("5"));
    // The click on the grid makes the sums, which the edit below leaves out of date.
    clickGrid(fx.form);
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));
    QCOMPARE(fx.cell(16, 35), QStringLiteral("9,7%"));

    // Observations edited after the last summation.
    fx.cells().setText(3, 3, QStringLiteral("7"));
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    // Day 2 now has 7 in column 3: 2 + 7 + 4 = 13, and 13 / 3 = 4,3. The days observed are still
    // three, so the percentage stays 9,7 %.
    ProtocolBytes expected = threeDaysFile();
    expected.dayCells[0] = rowCells({"8", "30", "2", "5"});
    expected.dayCells[1] = rowCells({"9", "", "7"});
    expected.sumCells =
        rowCells({"", "", "13", "5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "N=3"});
    expected.averageCells = rowCells(
        {"", "", "4,3", "5,0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "9,7%"});
    QCOMPARE(readBytes(fx.path(QStringLiteral("201801_000.csv"))), expected.bytes());
    // Saving puts the new sums into the sheet as well, so screen and file agree.
    QCOMPARE(fx.cell(3, 34), QStringLiteral("13"));
    QCOMPARE(fx.cell(3, 35), QStringLiteral("4,3"));
}

void TestFormFiles::summationFailureWritesNothing() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells());
    // Row 4 is day 3; "1.5" is no whole number, so the summation stops at it.
    fx.cells().setText(5, 4, QStringLiteral("1.5"));
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: '1.5' is not a valid integer value.")});
    // Column 3 could have been summed, yet its sum is absent: a failure writes no part of the
    // sums.
    QCOMPARE(fx.cell(3, 34), QString());
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormFiles::valueTheFileCannotHoldRefused_data() {
    // field >= 0: that header field; -1: the cell (column, row).
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // In the three texts %1 is the place of the value as the user finds it: a header field by its
    // label, or a cell by day and column.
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
    // CR LF here and the single line feed in the method's case both count as a line break.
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

void TestFormFiles::valueTheFileCannotHoldRefused() {
    QFETCH(int, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    // With days filled in, the sheet could otherwise be saved, so the value under test is the one
    // cause of the refusal.
    fillThreeDays(fx.cells());
    if (field >= 0) {
        ProtocolHeader header = fx.form->header();
        header.values[field] = value;
        fx.form->setHeader(header);
    } else {
        fx.cells().setText(column, row, value);
    }
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    // The check runs before the save question, so the error stands alone and the folder stays
    // empty.
    QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + message});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormFiles::opravaWithoutAFile_data() {
    QTest::addColumn<QString>("choice"); // empty: cancelled; ending in "/": a directory
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << ""
                               << "message: Nebyl vybrán soubor !! ";
    QTest::newRow("typed name that does not exist") << "neni.csv"
                                                    << "message: Soubor neexistuje";
    QTest::newRow("a directory") << "adresar.csv/"
                                 << "message: Soubor neexistuje";
}

void TestFormFiles::opravaWithoutAFile() {
    QFETCH(QString, choice);
    QFETCH(QString, message);
    FormFixture fx;
    QVERIFY(fx.start());
    // The mark is cut off before use: "adresar.csv/" makes the directory adresar.csv, and that
    // name is then chosen in the dialog.
    if (choice.endsWith(u'/')) {
        choice.chop(1);
        QVERIFY(QDir(fx.dir.path()).mkdir(choice));
    }
    // The message about the file comes after the typed month was let go, and still the sheet must
    // be unchanged: it may be replaced just once a file has been read.
    const QStringList before = reopenOverATypedMonth(fx, choice);
    QCOMPARE(fx.dialogs->shown, (QStringList{ReopenQuestion, openDialog(*fx.form), message}));
    QCOMPARE(sheetState(*fx.form), before);
    // The typed month's sums, as they were made before.
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=30"));
}

// Saves in one form and opens the file in another with a folder of its own, so what the second
// shows can come from the file alone. The first fixture has to live on to the end, as its folder
// holds the file and its cells are the measure.
void TestFormFiles::roundTrip() {
    FormFixture first;
    QVERIFY(first.start());
    fillCzechMonth(first);
    QCOMPARE(first.form->daysInMonth(), 30);
    first.dialogs->answers = {true};
    control<QPushButton>(first.form, "Button1")->click();
    QCOMPARE(first.dialogs->shown, QStringList{SaveQuestion});
    const QString saved = first.path(QStringLiteral("202304_Ž42.csv"));
    QVERIFY(QFileInfo(saved).isFile());

    FormFixture fresh;
    QVERIFY(fresh.start());
    QCOMPARE(fresh.form->header().values, startHeader().values);
    fresh.dialogs->files = {saved};
    control<QPushButton>(fresh.form, "Oprava")->click();
    // Nothing was typed into the fresh sheet, so the question about a typed month does not come.
    QCOMPARE(fresh.dialogs->shown, QStringList{openDialog(*fresh.form)});
    QCOMPARE(fresh.form->header().values, czechHeader().values);
    QCOMPARE(fresh.form->daysInMonth(), 30);
    // Covers captions, day numbers, sums and averages too, since both loops start at 0.
    for (int row = 0; row < GridModel::RowCount; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            QCOMPARE(fresh.cell(column, row), first.cell(column, row));
    }
    // Worked out apart from the forms, so a wrong sum shared by both would show. For days 1 to 30
    // the remainders add up to 186.
    int sum = 0;
    for (int day = 1; day <= 30; ++day)
        sum += day * 3 % 13;
    QCOMPARE(fresh.cell(3, 34), QString::number(sum));
    QCOMPARE(fresh.cell(16, 2), QStringLiteral("oblačno, slabý opar – den 1"));
    QCOMPARE(fresh.cell(16, 34), QStringLiteral("N=30"));
    QCOMPARE(fresh.cell(16, 35), QStringLiteral("100,0%"));
    // Row 32 belongs to day 31, which April lacks.
    QCOMPARE(fresh.cell(0, 32), QString());
}

void TestFormFiles::opravaMonthLength_data() {
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("average");
    // Day d holds d in column 3, so 28 days give 28 * 29 / 2 = 406 and 406 / 28 = 14,5; 29 days
    // give 435 and 15,0.
    QTest::newRow("February 2019") << QByteArray("2019") << 28 << "406"
                                   << "14,5";
    QTest::newRow("February 2020") << QByteArray("2020") << 29 << "435"
                                   << "15,0";
    // 2000 is a leap year because 400 divides it; 2100 is none, as 100 divides it and 400 does
    // not.
    QTest::newRow("February 2000") << QByteArray("2000") << 29 << "435"
                                   << "15,0";
    QTest::newRow("February 2100") << QByteArray("2100") << 28 << "406"
                                   << "14,5";
}

void TestFormFiles::opravaMonthLength() {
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
    // These figures fit none of the month lengths tested, so the sums found later must have been
    // worked out anew.
    file.sumCells =
        rowCells({"", "", "999", "", "", "", "", "", "", "", "", "", "", "", "", "N=1"});
    file.averageCells =
        rowCells({"", "", "1,0", "", "", "", "", "", "", "", "", "", "", "", "", "55,5%"});

    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("unor.csv")), file.bytes()));
    // The sheet shown before: every one of 31 days observed.
    for (int day = 1; day <= 31; ++day) {
        // What is left over from this old sheet would stand out: the remarks differ from the
        // file's, and the 7s also fill columns that the file leaves empty.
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
    QCOMPARE(fx.form->daysInMonth(), days);
    QCOMPARE(control<QComboBox>(fx.form, "ComboBox1")->currentText(), QStringLiteral("2"));
    for (int day = 1; day <= 31; ++day) {
        // Days past the month's end must be blank throughout, the day number included, although
        // the file has a number and texts for them.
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
    // As many days are observed as the month has, hence N equal to days and 100,0 %.
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=%1").arg(days));
    QCOMPARE(fx.cell(16, 35), QStringLiteral("100,0%"));
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), int(GridModel::SumRow));
}

void TestFormFiles::semicolonInOldStationName() {
    // Written by an earlier version, which let a ";" into the station name.
    ProtocolBytes file;
    // The first line then has one field more than usual, and the two ways of reading take it
    // differently: start-up restores "AB;", while "Oprava" stops at the separator and takes "A".
    // Both results are pinned here.
    file.header[ProtocolHeader::StationName] = "A;B";
    file.header[ProtocolHeader::Month] = "3";
    FormFixture fx;
    QVERIFY(writeBytes(fx.path(QStringLiteral("201803_000.csv")), file.bytes()));
    QVERIFY(fx.start());
    ProtocolHeader expected = startHeader();
    expected[ProtocolHeader::Month] = QStringLiteral("3");
    expected[ProtocolHeader::StationName] = QStringLiteral("AB;");
    QCOMPARE(fx.form->header().values, expected.values);

    fx.dialogs->files = {fx.path(QStringLiteral("201803_000.csv"))};
    // Restoring a header at start-up does not count as typing: no question comes before the file
    // dialog.
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{openDialog(*fx.form)});
    expected[ProtocolHeader::StationName] = QStringLiteral("A");
    QCOMPARE(fx.form->header().values, expected.values);
}

void TestFormFiles::opravaBadMonthOrYearLeavesSheet_data() {
    QTest::addColumn<QByteArray>("month");
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("month 13") << QByteArray("13") << QByteArray("2019")
                              << "Soubor „p.csv“ nelze načíst: měsíc „13“ není celé číslo od 1 "
                                 "do 12.";
    QTest::newRow("month x") << QByteArray("x") << QByteArray("2019")
                             << "Soubor „p.csv“ nelze načíst: měsíc „x“ není celé číslo od 1 do "
                                "12.";
    QTest::newRow("year 20x9") << QByteArray("2") << QByteArray("20x9")
                               << "Soubor „p.csv“ nelze načíst: rok „20x9“ není celé číslo.";
}

void TestFormFiles::opravaBadMonthOrYearLeavesSheet() {
    QFETCH(QByteArray, month);
    QFETCH(QByteArray, year);
    QFETCH(QString, message);
    // The rest of the file is a good protocol with another station name. If the header or the days
    // were put in before month and year are checked, the comparison with the earlier sheet would
    // show it.
    ProtocolBytes file = threeDaysFile();
    file.header[ProtocolHeader::StationName] = "Jin\xe1 hv\xeczd\xe1rna";
    file.header[ProtocolHeader::Month] = month;
    file.header[ProtocolHeader::Year] = year;
    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("p.csv")), file.bytes()));
    const QStringList before = reopenOverATypedMonth(fx, QStringLiteral("p.csv"));
    QCOMPARE(fx.dialogs->shown, (QStringList{ReopenQuestion, openDialog(*fx.form),
                                             QStringLiteral("error: ") + message}));
    QCOMPARE(sheetState(*fx.form), before);
}

void TestFormFiles::opravaLineBound_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("length"); // of the line's text
    QTest::addColumn<bool>("taken");
    // Both sides of the bound are tried: a line of 32767 bytes is taken, one of 32768 refused.
    QTest::newRow("station name at the bound") << 1 << int(MaxLineBytes) << true;
    QTest::newRow("station name one over") << 1 << int(MaxLineBytes) + 1 << false;
    QTest::newRow("station name of 15 MiB") << 1 << 15 * 1024 * 1024 << false;
    QTest::newRow("remark of day 3 at the bound") << 5 << int(MaxLineBytes) << true;
    QTest::newRow("remark of day 3 one over") << 5 << int(MaxLineBytes) + 1 << false;
}

void TestFormFiles::opravaLineBound() {
    QFETCH(int, line);
    QFETCH(int, length);
    QFETCH(bool, taken);
    // Line 1 gets its length from the station name, line 5 from the remark
    // of day 3 (its header value is the month).
    ProtocolBytes file = threeDaysFile();
    const auto put = [&](const QByteArray &text) {
        if (line == 1) {
            file.header[ProtocolHeader::StationName] = text;
            return;
        }
        QList<QByteArray> cells{"10", "", "4"};
        cells.resize(15);
        cells.append(text);
        file.dayCells[2] = rowCells(cells);
    };
    // An empty text comes first, to measure what the line holds without it; the missing bytes are
    // then made up with "x". The check below makes sure the line comes out at the wanted length.
    put(QByteArray());
    const QByteArray text(length - file.lines()[line - 1].size(), 'x');
    put(text);
    QCOMPARE(file.lines()[line - 1].size(), qsizetype(length));

    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("p.csv")), file.bytes()));
    const QStringList before = reopenOverATypedMonth(fx, QStringLiteral("p.csv"));
    QCOMPARE(fx.dialogs->shown.takeFirst(), ReopenQuestion);
    if (!taken) {
        QCOMPARE(fx.dialogs->shown,
                 (QStringList{openDialog(*fx.form),
                              QStringLiteral("error: Soubor „p.csv“ nelze načíst: řádek %1 je "
                                             "delší než 32767 znaků, to není protokol.")
                                  .arg(line)}));
        QCOMPARE(sheetState(*fx.form), before);
        return;
    }
    // Taken whole: the header's box holds the value as the file has it.
    QCOMPARE(fx.dialogs->shown, QStringList{openDialog(*fx.form)});
    QCOMPARE(fx.form->daysInMonth(), 31);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit1")->text(),
             line == 1 ? QString::fromLatin1(text) : QString());
    QCOMPARE(fx.cell(16, 4), line == 5 ? QString::fromLatin1(text) : QString());
    QCOMPARE(fx.cell(3, 4), QStringLiteral("4"));
}

void TestFormFiles::opravaOnAFileThatIsNoProtocol_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Used for two different files: a foreign one, and a protocol whose mixed encoding spoils the
    // caption row.
    const QString noCaptions =
        QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");
    // It has no month: read as a protocol, it was refused for an empty one.
    QTest::newRow("a bank statement") << QByteArray("Datum;Popis;\xc8\xe1stka;\r\n"
                                                    "1.4.2023;N\xe1kup;-250;\r\n")
                                      << noCaptions;
    // A protocol whose lines end in CR alone is one line to the readers.
    QTest::newRow("lines ended by CR alone")
        << threeDaysFile().bytes().replace("\r\n", "\r")
        << QStringLiteral("není to protokol: jeho řádky končí jen znakem CR (jako na starých "
                          "počítačích Mac), ne CR LF ani LF.");
    // One byte of Windows-1250 makes it no UTF-8, and in Windows-1250 its
    // caption row is not the grid's.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << asUtf8(threeDaysFile().bytes()) + "\x9e\r\n"
        << noCaptions;
}

void TestFormFiles::opravaOnAFileThatIsNoProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("p.csv")), bytes));
    // The refusal has to come before the sheet is touched; the month typed by the helper shows
    // whether it did.
    const QStringList before = reopenOverATypedMonth(fx, QStringLiteral("p.csv"));
    QCOMPARE(fx.dialogs->shown,
             (QStringList{ReopenQuestion, openDialog(*fx.form),
                          QStringLiteral("error: Soubor „p.csv“ nelze načíst: ") + reason}));
    QCOMPARE(sheetState(*fx.form), before);
}

void TestFormFiles::utf8ProtocolReadAndSavedInWindows1250_data() {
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
    // In UTF-16 this character takes two code units; the message has to name the whole of it, not
    // half.
    QTest::newRow("a character beyond the basic plane")
        << true << QStringLiteral("slunce 🌞") << lacking.arg(QStringLiteral("🌞"));
}

void TestFormFiles::utf8ProtocolReadAndSavedInWindows1250() {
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
    // "@" marks the place of the remark until the bytes have been turned into UTF-8, since two of
    // the remarks cannot be written in Windows-1250. It is ASCII and so passes through unchanged.
    // Both replace calls act on every "@", so no other field may contain one.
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
    QCOMPARE(fx.form->header().values, header.values);
    // At start-up the encoding is not mentioned; the notice comes when the file is opened with
    // "Oprava".
    QCOMPARE(fx.dialogs->shown, QStringList());

    fx.dialogs->files = {fx.path(name)};
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown,
             (QStringList{openDialog(*fx.form),
                          QStringLiteral("information: Soubor byl uložen v kódování UTF-8, písmena "
                                         "jsou načtena správně; Uložit jej zapíše ve "
                                         "Windows-1250.")}));
    QCOMPARE(fx.form->header().values, header.values);
    QCOMPARE(fx.cell(16, 4), remark);
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=3"));

    fx.dialogs->shown.clear();
    // Both questions would get a yes; in the refused cases the error must come first and leave
    // them unasked.
    fx.dialogs->answers = {true, true};
    control<QPushButton>(fx.form, "Button1")->click();
    if (!refusal.isEmpty()) {
        // Nothing is written in place of a letter: the file stays as it was.
        QCOMPARE(fx.dialogs->shown, QStringList{QStringLiteral("error: ") + refusal});
        QCOMPARE(readBytes(fx.path(name)), utf8);
        return;
    }
    QCOMPARE(fx.dialogs->shown, (QStringList{SaveQuestion, replaceQuestion(name)}));
    // The rest of the file matches byte for byte what was built in Windows-1250; the remark's ý,
    // dash and ž are one byte each there.
    QCOMPARE(readBytes(fx.path(name)), file.bytes().replace("@", "slab\xfd opar \x96 \x9e"));
    QCOMPARE(entries(fx.dir.path()), QStringList{name});
}

void TestFormFiles::correctedSheetSavedUnderItsHeadersName() {
    ProtocolBytes file = threeDaysFile();
    file.header[ProtocolHeader::StationName] = "Hv\xeczd\xe1rna \x8e\xef\xe1rek";
    file.header[ProtocolHeader::StationNumber] = "123";
    // May has 31 days, so the sums and the 9,7 % of threeDaysFile still hold.
    file.header[ProtocolHeader::Month] = "5";
    file.header[ProtocolHeader::Year] = "2021";
    file.header[ProtocolHeader::Observer1] = "Nov\xe1k";
    FormFixture fx;
    QVERIFY(fx.start());
    // The file opened has a name that does not fit its header, so the save shows which of the two
    // decides: it goes to 202105_123.csv and leaves kopie.csv as it was.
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

void TestFormFiles::startUpRestoresNewestHeader_data() {
    // Each entry a file with its month, written "seconds" after an even base
    // time; a name ending in "/" is a directory and one ending in "|" a named
    // pipe, both made just now and so newer than every file.
    QTest::addColumn<QStringList>("names");
    // seconds and months run in parallel with names, one entry for each name. The 0 beside a
    // directory or a pipe keeps the lists level and is not used.
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QString>("chosen"); // empty: the start values stay
    QTest::addColumn<int>("month");

    // None of these names ends in .csv, so the folder counts as having no protocol, however recent
    // the files are.
    QTest::newRow("no protocol file")
        << QStringList{"poznamky.txt", "201803_000.csv.bak", "201803_000"}
        << QList<int>{300, 300, 300} << QList<int>{3, 3, 3} << "" << 0;
    // The time of the last change decides, not the month in the name or the header.
    QTest::newRow("newest wins though its month is earlier")
        << QStringList{"201807_000.csv", "201802_000.csv"} << QList<int>{100, 300}
        << QList<int>{7, 2} << "201802_000.csv" << 2;
    // Here the newest file comes last by name, in the row above it comes first: taking merely the
    // first or the last entry listed would fail one of the two.
    QTest::newRow("newest wins whatever the listing order")
        << QStringList{"201802_000.csv", "201807_000.csv"} << QList<int>{100, 300}
        << QList<int>{2, 7} << "201807_000.csv" << 7;
    QTest::newRow("upper-case extension counts")
        << QStringList{"a.csv", "x.CSV"} << QList<int>{100, 300} << QList<int>{7, 3} << "x.CSV"
        << 3;
    QTest::newRow("backup does not count")
        << QStringList{"a.csv", "x.csv.bak"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    QTest::newRow("newer directory passed over")
        << QStringList{"a.csv", "z.csv/"} << QList<int>{100, 0} << QList<int>{7, 0} << "a.csv" << 7;
    // Opening a named pipe for reading normally waits until something opens it for writing, so a
    // start-up that tried it would hang here.
    if (posix::Available) {
        QTest::newRow("newer named pipe passed over")
            << QStringList{"a.csv", "z.csv|"} << QList<int>{100, 0} << QList<int>{7, 0} << "a.csv"
            << 7;
    }
    // A name ending in "#" is a protocol whose station name makes its first
    // line one byte longer than a line may be.
    QTest::newRow("newer protocol with a line too long passed over")
        << QStringList{"a.csv", "z.csv#"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    // A name ending in "~" is a protocol whose lines end in CR alone: one
    // line, which would give the header fragments of the whole file.
    QTest::newRow("newer protocol with lines ended by CR alone passed over")
        << QStringList{"a.csv", "z.csv~"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    // A name ending in "!" is a CSV file of another program.
    QTest::newRow("newer foreign CSV passed over")
        << QStringList{"a.csv", "vypis.csv!"} << QList<int>{100, 300} << QList<int>{7, 0} << "a.csv"
        << 7;
    QTest::newRow("only a foreign CSV")
        << QStringList{"vypis.csv!"} << QList<int>{300} << QList<int>{0} << "" << 0;
}

void TestFormFiles::startUpRestoresNewestHeader() {
    QFETCH(QStringList, names);
    QFETCH(QList<int>, seconds);
    QFETCH(QList<int>, months);
    QFETCH(QString, chosen);
    QFETCH(int, month);
    FormFixture fx;
    // A fixed moment in the past; what the test makes now is later than base plus 1000 seconds,
    // which the end of the loop checks for directories and pipes.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // The last character of a name picks what is made and is cut off if it is a mark. Files get
    // their time set and go on to the next name; directories and pipes fall through to the check
    // at the end.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        if (name.endsWith(u'/')) {
            name.chop(1);
            QVERIFY(QDir(fx.dir.path()).mkdir(name));
        } else if (name.endsWith(u'|')) {
            name.chop(1);
            QVERIFY(posix::makeNamedPipe(fx.path(name)));
        } else if (name.endsWith(u'#')) {
            name.chop(1);
            ProtocolBytes file = startUpFile(name, months[i]);
            // Cleared first so that lines()[0] shows the length without a name. The name then
            // fills the line to MaxLineBytes + 1, one byte too long.
            file.header[ProtocolHeader::StationName].clear();
            file.header[ProtocolHeader::StationName] =
                QByteArray(MaxLineBytes + 1 - file.lines()[0].size(), 'x');
            QVERIFY(writeBytes(fx.path(name), file.bytes()));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else if (name.endsWith(u'~')) {
            name.chop(1);
            QVERIFY(writeBytes(fx.path(name),
                               startUpFile(name, months[i]).bytes().replace("\r\n", "\r")));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else if (name.endsWith(u'!')) {
            name.chop(1);
            // A bank statement with more fields than a protocol's lines have:
            // read as a protocol, it would give "Pole20Pole21;" as the station.
            QByteArray statement;
            for (int line = 1; line <= 40; ++line) {
                for (int field = 1; field <= 21; ++field)
                    statement += "Pole" + QByteArray::number(field) + ';';
                statement += "\r\n";
            }
            QVERIFY(writeBytes(fx.path(name), statement));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else {
            QVERIFY(writeBytes(fx.path(name), startUpFile(name, months[i]).bytes()));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        }
        QVERIFY(QFileInfo(fx.path(name)).lastModified() > base.addSecs(1000));
    }
    QVERIFY(fx.start());

    const ProtocolHeader expected = chosen.isEmpty() ? startHeader() : startUpHeader(chosen, month);
    QCOMPARE(fx.form->header().values, expected.values);
    // Files that do not qualify are passed over in silence; no dialog appears.
    QVERIFY(fx.dialogs->shown.isEmpty());
    // Only the header comes back: the days stay those of a 31-day month.
    QCOMPARE(fx.form->daysInMonth(), 31);
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(fx.cell(0, day + 1), QString::number(day));
    // Rows 30 and 32 are days 29 and 31. They stay white even in the case that restores February
    // 2019, a month of 28 days.
    QCOMPARE(cellColour(*fx.form, 5, 30), QColor(Qt::white));
    QCOMPARE(cellColour(*fx.form, 5, 32), QColor(Qt::white));
}

void TestFormFiles::startUpShortFile() {
    const QList<QByteArray> lines = startUpFile(QStringLiteral("kratky.csv"), 6).lines();
    FormFixture fx;
    QVERIFY(
        writeBytes(fx.path(QStringLiteral("kratky.csv")), lines.mid(0, 10).join("\r\n") + "\r\n"));
    QVERIFY(fx.start());
    ProtocolHeader expected = startUpHeader(QStringLiteral("kratky.csv"), 6);
    // Fields the file lacks come back empty; they do not keep their start values.
    for (int field = ProtocolHeader::Method; field < ProtocolHeader::FieldCount; ++field)
        expected.values[field].clear();
    QCOMPARE(fx.form->header().values, expected.values);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit8")->text(), QStringLiteral("25"));
    QVERIFY(fx.dialogs->shown.isEmpty());
}

void TestFormFiles::startedInHomeKeepsProtocolsInDocuments() {
    // A home folder of the test's own, as a desktop menu starts the program
    // there; a newer CSV of another program lies in it.
    const OwnHome home;
    QVERIFY(home.isValid());
    QVERIFY(writeBytes(home.filePath(QStringLiteral("vypis.csv")), "Datum;Castka;\r\n"));
    // The home folder becomes the current one, with the foreign CSV lying in it.
    QVERIFY(QDir::setCurrent(home.path()));

    // With the home folder as the current one, the choice falls on Documents/Protokol inside it.
    const ProtocolFolder folder = chooseProtocolFolder(QString());
    const QString protocols = home.filePath(QStringLiteral("Documents/Protokol"));
    QCOMPARE(folder.path, protocols);
    // setCurrent fails on a folder that does not exist, so this also shows that the chosen folder
    // has been made. It comes before the form is built, which then names it as its protocol
    // folder.
    QVERIFY(QDir::setCurrent(folder.path));
    auto dialogs = std::make_shared<ScriptedDialogs>();
    const std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    form->showAndStart();
    QCOMPARE(form->protocolFolder(), protocols);
    // The start values show that nothing was restored from the foreign file in the home folder.
    QCOMPARE(form->header().values, startHeader().values);
    // Saving, and the start folder of "Oprava", are the protocol folder.
    dialogs->answers = {true};
    control<QPushButton>(form, "Button1")->click();
    // No file is scripted, so the dialog is cancelled; what counts is the folder it opened in.
    control<QPushButton>(form, "Oprava")->click();

    QCOMPARE(dialogs->shown,
             (QStringList{SaveQuestion, QStringLiteral("open: Soubory CSV|*.csv|") + protocols,
                          QStringLiteral("message: Nebyl vybrán soubor !! ")}));
    QCOMPARE(entries(protocols), QStringList{QStringLiteral("201801_000.csv")});
    // The other program's file is untouched, and no protocol lies beside it.
    QCOMPARE(readBytes(home.filePath(QStringLiteral("vypis.csv"))),
             QByteArray("Datum;Castka;\r\n"));
    QVERIFY(!QFileInfo(home.filePath(QStringLiteral("201801_000.csv"))).exists());
}

QTEST_MAIN(TestFormFiles)
#include "tst_form_files.moc"
