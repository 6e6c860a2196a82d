// SPDX-License-Identifier: GPL-3.0-or-later
// Text pasted into a header field or a grid cell passes no key filter: every
// later step (the sums, the save, the print) must take whatever was pasted,
// answer with a message where it cannot, and keep the files as they were.

#include "common/files.h"
#include "common/formfixture.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Replaces the whole text of the edit box with the clipboard, as a paste from
// its context menu does after "Vybrat vše".
void pasteInto(QLineEdit *edit, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    edit->paste();
}

// The three later steps on the sheet as it stands: the sums (a move to the
// "Suma" row), the save answering "Ano" and the print into a PDF. Each must
// show the refusal where `refusedBy` says ("all": every step, "save": the
// save alone, empty: none), and write a file only where it shows nothing.
void checkLaterSteps(FormFixture &fx, const QString &sum, const QString &refusal,
                     const QString &refusedBy) {
    const bool all = refusedBy == QStringLiteral("all");
    const QStringList none;
    fx.dialogs->shown.clear();
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, GridModel::SumRow);
    QCOMPARE(fx.dialogs->shown, all ? QStringList{refusal} : none);
    QCOMPARE(fx.cell(3, GridModel::SumRow), sum);

    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true, true};
    const QStringList before = entries(fx.dir.path());
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown,
             refusal.isEmpty() ? QStringList{SaveQuestion} : QStringList{refusal});
    QCOMPARE(entries(fx.dir.path()) != before, refusal.isEmpty());

    fx.dialogs->shown.clear();
    const QString pdf = fx.dir.filePath(QStringLiteral("tisk/protokol.pdf"));
    QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
    fx.form->setPrinter(PrinterService::pdfFile(pdf));
    control<QPushButton>(fx.form, "Tiskb")->click();
    QCOMPARE(fx.dialogs->shown, all ? QStringList{refusal} : none);
    QCOMPARE(QFileInfo(pdf).size() > 0, !all);
}

} // namespace

class TestPaste : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pastedIntoCell_data();
    void pastedIntoCell();
    void pastedIntoHeader_data();
    void pastedIntoHeader();
};

void TestPaste::pastedIntoCell_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("sum");       // column 3's sum after the summation
    QTest::addColumn<QString>("refusal");   // the one message of the refused steps
    QTest::addColumn<QString>("refusedBy"); // "all": every step, "save": the save alone
    const QString notANumber = QStringLiteral("error: '%1' is not a valid integer value.");
    const QString remark = QStringLiteral("error: Protokol nelze uložit: buňka dne 1 ve sloupci "
                                          "„Poznámka“ obsahuje ");
    QTest::newRow("letters in a number column")
        << 3 << "12a" << QString() << notANumber.arg(QStringLiteral("12a")) << "all";
    QTest::newRow("a blank and a sign") << 3 << " +7"
                                        << "7" << QString() << QString();
    QTest::newRow("hexadecimal") << 3 << "$A"
                                 << "10" << QString() << QString();
    QTest::newRow("a semicolon in the remark")
        << 16 << "mraky; opar"
        << "0" << remark + QStringLiteral("znak „;“, který v souboru odděluje pole.") << "save";
    QTest::newRow("a letter Windows-1250 lacks")
        << 16 << "Ωmega"
        << "0" << remark + QStringLiteral("znak „Ω“, který nelze zapsat v kódování Windows-1250.")
        << "save";
    QTest::newRow("several lines") << 16 << "první\r\ndruhý"
                                   << "0" << remark + QStringLiteral("konec řádku.") << "save";
}

void TestPaste::pastedIntoCell() {
    QFETCH(int, column);
    QFETCH(QString, pasted);
    QFETCH(QString, sum);
    QFETCH(QString, refusal);
    QFETCH(QString, refusedBy);
    FormFixture fx;
    QVERIFY(fx.start());
    // Day 1 is an observation day: its hour is given.
    fx.cells().setText(1, 2, QStringLiteral("8"));
    control<StringGrid>(fx.form, "StringGrid1")->setFocus();
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(column, 2);
    QTest::keyClick(control<StringGrid>(fx.form, "StringGrid1"), Qt::Key_F2);
    auto *editor = control<StringGrid>(fx.form, "StringGrid1")
                       ->findChild<QLineEdit *>(QStringLiteral("StringGrid1Editor"));
    QVERIFY(editor);
    pasteInto(editor, pasted);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over through a queued call.
    QCoreApplication::processEvents();
    QVERIFY(!control<StringGrid>(fx.form, "StringGrid1")->isEditing());
    QCOMPARE(fx.cell(column, 2), pasted);
    QCOMPARE(fx.dialogs->shown, QStringList{});

    checkLaterSteps(fx, sum, refusal, refusedBy);
    if (QTest::currentTestFailed())
        return;
    // Nothing the user pasted was changed on the way.
    QCOMPARE(fx.cell(column, 2), pasted);
}

void TestPaste::pastedIntoHeader_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("onPaste"); // what pasting itself showed
    QTest::addColumn<QString>("refusal");     // empty: nothing refused
    QTest::addColumn<QString>("refusedBy");   // "all": every step, "save": the save alone
    const QString field = QStringLiteral("error: Protokol nelze uložit: pole „%1“ obsahuje ");
    const QString badMonth =
        QStringLiteral("error: Měsíc „%1“ není platný: zadejte číslo 1 až 12.");
    QTest::newRow("a semicolon in the station name")
        << "Edit1"
        << "Hvězdárna; Brno" << QStringList{}
        << field.arg(QStringLiteral("Hvězdárna (stanice)")) +
               QStringLiteral("znak „;“, který v souboru odděluje pole.")
        << "save";
    QTest::newRow("several lines in the address")
        << "Edit3"
        << "Náměstí 1\nBrno" << QStringList{}
        << field.arg(QStringLiteral("Adresa    (stanice)")) + QStringLiteral("konec řádku.")
        << "save";
    QTest::newRow("a letter Windows-1250 lacks")
        << "Edit26"
        << "Ωmega" << QStringList{}
        << QStringLiteral("error: Protokol nelze uložit: pole „pozorovatel č.9“ obsahuje znak "
                          "„Ω“, který nelze zapsat v kódování Windows-1250.")
        << "save";
    QTest::newRow("a path in the station number")
        << "Edit2"
        << "../042" << QStringList{}
        << QStringLiteral("error: Protokol nelze uložit: název souboru „201801_../042.csv“ "
                          "obsahuje znak „/“, který odděluje složky.")
        << "save";
    QTest::newRow("a year that is no number")
        << "Edit5"
        << "20x8" << QStringList{} << QStringLiteral("error: '20x8' is not a valid integer value.")
        << "all";
    QTest::newRow("month 13") << "ComboBox1"
                              << "13" << QStringList{badMonth.arg(QStringLiteral("13"))}
                              << badMonth.arg(QStringLiteral("13")) << "all";
    QTest::newRow("month in hexadecimal") << "ComboBox1"
                                          << "$C" << QStringList{} << QString() << QString();
}

void TestPaste::pastedIntoHeader() {
    QFETCH(QString, control);
    QFETCH(QString, pasted);
    QFETCH(QStringList, onPaste);
    QFETCH(QString, refusal);
    QFETCH(QString, refusedBy);
    FormFixture fx;
    QVERIFY(fx.start());
    fx.cells().setText(1, 2, QStringLiteral("8"));
    fx.cells().setText(3, 2, QStringLiteral("4"));
    QWidget *widget = fx.form->findChild<QWidget *>(control);
    QVERIFY(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(widget);
    QVERIFY(edit);
    pasteInto(edit, pasted);
    QCOMPARE(fx.dialogs->shown, onPaste);
    QCOMPARE(edit->text(), pasted);

    // The sums do not depend on the header: they are made before the month
    // or the year is read.
    checkLaterSteps(fx, QStringLiteral("4"), refusal, refusedBy);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(edit->text(), pasted);
}

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
