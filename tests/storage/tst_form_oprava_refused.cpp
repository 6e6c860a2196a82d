// SPDX-License-Identifier: GPL-3.0-or-later
// "Oprava" on a file it refuses: the sheet stays as it was.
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

// Gives "Oprava" files it has to refuse, for a bad month or year, an overlong line or content that
// is no protocol, and checks that the sheet typed before is unchanged. Each test writes p.csv into
// a started form's folder, reopens over a typed month, then compares the dialogs shown and the
// sheet's state with the one taken before. The line bound test also has rows at the exact limit,
// where the file must load whole.
class TestFormOpravaRefused : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opravaBadMonthOrYearLeavesSheet_data();
    void opravaBadMonthOrYearLeavesSheet();
    void opravaLineBound_data();
    void opravaLineBound();
    void opravaOnAFileThatIsNoProtocol_data();
    void opravaOnAFileThatIsNoProtocol();
};

// Only one value is bad in each row, so the message shows which check refused the file. The year
// row has the valid month 2, otherwise the month could be blamed first.
void TestFormOpravaRefused::opravaBadMonthOrYearLeavesSheet_data() {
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

void TestFormOpravaRefused::opravaBadMonthOrYearLeavesSheet() {
    QFETCH(QByteArray, month);
    QFETCH(QByteArray, year);
    QFETCH(QString, message);
    ProtocolBytes file = threeDaysFile();
    // Another station's name makes the file's header differ from the sheet's in more than the
    // month and year under test.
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

// Lengths are counted on the whole line, captions or cells included, not on the name or remark
// alone. Each kind of line is tried at MaxLineBytes, which is accepted, and one byte above, which
// is not; 15 MiB, or 15728640 bytes, lies far past the bound.
void TestFormOpravaRefused::opravaLineBound_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("length"); // of the line's text
    QTest::addColumn<bool>("taken");
    QTest::newRow("station name at the bound") << 1 << int(MaxLineBytes) << true;
    QTest::newRow("station name one over") << 1 << int(MaxLineBytes) + 1 << false;
    QTest::newRow("station name of 15 MiB") << 1 << 15 * 1024 * 1024 << false;
    QTest::newRow("remark of day 3 at the bound") << 5 << int(MaxLineBytes) << true;
    QTest::newRow("remark of day 3 one over") << 5 << int(MaxLineBytes) + 1 << false;
}

void TestFormOpravaRefused::opravaLineBound() {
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
    QCOMPARE(fx.form->sheet().daysInMonth(), 31);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit1")->text(),
             line == 1 ? QString::fromLatin1(text) : QString());
    QCOMPARE(fx.cell(16, 4), line == 5 ? QString::fromLatin1(text) : QString());
    QCOMPARE(fx.cell(3, 4), QStringLiteral("4"));
}

void TestFormOpravaRefused::opravaOnAFileThatIsNoProtocol_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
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
    // One byte of Windows-1250 makes it no UTF-8, though it begins as a
    // protocol in UTF-8: the byte is named, with its line.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << asUtf8(threeDaysFile().bytes()) + "\x9e\r\n"
        << QStringLiteral("soubor je uložen v kódování UTF-8, ale řádek 38 má bajt \\x9e, který v "
                          "UTF-8 nic neznamená: „\\x9e“.");
}

void TestFormOpravaRefused::opravaOnAFileThatIsNoProtocol() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("p.csv")), bytes));
    // The reopen question comes before the file is chosen, so it is shown even for a file that is
    // then refused.
    const QStringList before = reopenOverATypedMonth(fx, QStringLiteral("p.csv"));
    QCOMPARE(fx.dialogs->shown,
             (QStringList{ReopenQuestion, openDialog(*fx.form),
                          QStringLiteral("error: Soubor „p.csv“ nelze načíst: ") + reason}));
    QCOMPARE(sheetState(*fx.form), before);
}

// This macro defines a main function, so this class needs a test program of its own, apart from
// other classes that end the same way.
QTEST_MAIN(TestFormOpravaRefused)
#include "tst_form_oprava_refused.moc"
