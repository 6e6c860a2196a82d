// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/formfixture.h"
#include "common/formstate.h"
#include "platform/textint.h"
#include "sheet/cellstyle.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QApplication>

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

// Drives the started form as a user would and checks what it shows. Each test gets a fresh form
// from init, so cells, focus and reported errors do not carry over. A test sets header fields or
// cells, then raises a change by signal, key, wheel or mouse, and the form answers by renumbering
// days, moving the focus, summing or reporting an error to the scripted dialogs. Fields that a
// change reads, such as the year, must be set before it. The last tests compare the grid's painted
// letters with the same text drawn freely.
class TestForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void startHeaderAndGrid();
    void hiddenControls();
    void tabOrder();

    void monthChangeRenumbersDays_data();
    void monthChangeRenumbersDays();
    void monthChangeKeepsDataAndMovesFocus();
    void typedMonthCharacterIsAChange_data();
    void typedMonthCharacterIsAChange();
    void monthChangeWithBadYearChangesNothing();
    void monthTextOutsideTheList_data();
    void monthTextOutsideTheList();
    void programSetTextRunsNoHandler();
    void yearAloneDoesNotRenumber();
    void instrumentChangeMovesFocusToAperture();

    void clickOnResultRowsSums();
    void clickSemantics();
    void summationErrorIsShown();
    void percentageFollowsHeaderMonth();

    void paintedColours();
    void gridFontFitsTheRows();
    void cellTextShowsWhole_data();
    void cellTextShowsWhole();
    void textWiderThanItsCell_data();
    void textWiderThanItsCell();

private:
    void chooseMonth(int month);
    // The leading :: reaches the free function of the same name. Without it the member hides that
    // function and the call does not compile.
    QColor cellColour(int column, int row) { return ::cellColour(*form, column, row); }
    // Writes the cell's text directly, with no editor opened and no click raised, so filling cells
    // does not start a summation even while a result row is current.
    void fill(int column, int row, const QString &text) { fx->cells().setText(column, row, text); }
    const QString &cell(int column, int row) { return fx->cell(column, row); }

    std::unique_ptr<FormFixture> fx;
    // Turns null by itself when the form is destroyed, so it cannot dangle between two tests.
    QPointer<TForm1> form;
    std::shared_ptr<ScriptedDialogs> dialogs;
};

void TestForm::init() {
    fx = std::make_unique<FormFixture>();
    // A failed QVERIFY leaves init at once, and Qt Test then skips the test function, so no test
    // runs with the pointers below unset.
    QVERIFY(fx->start());
    form = fx->form;
    dialogs = fx->dialogs;
}

void TestForm::cleanup() {
    fx.reset();
}

// Plays a user's choice from the list. setCurrentIndex alone does not emit activated, which Qt
// keeps for the user's own choices, so the signal is raised by hand. The box takes the focus first
// because the tests check where the change moves it from there. The list starts at 0: month 4 is
// index 3.
void TestForm::chooseMonth(int month) {
    control<QComboBox>(form, "ComboBox1")->setFocus();
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(month - 1);
    Q_EMIT control<QComboBox>(form, "ComboBox1")->activated(month - 1);
}

// Positions are relative to each control's parent, as QWidget::geometry gives them, so those of
// controls inside a panel or group box are not places on the form. A width of -1 marks a label,
// whose width depends on the font and is not fixed here.
void TestForm::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Oprava") << "Oprava" << QRect(776, -1, 75, 25) << "Oprava";
    QTest::newRow("Tiskb") << "Tiskb" << QRect(856, -1, 75, 25) << "Tisk";
    QTest::newRow("Button4") << "Button4" << QRect(936, -1, 137, 25) << "Legenda";
    QTest::newRow("Edit1") << "Edit1" << QRect(254, 101, 353, 28) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(758, 101, 121, 28) << "000";
    QTest::newRow("Button2") << "Button2" << QRect(902, 101, 33, 28) << "?";
    QTest::newRow("Panel2") << "Panel2" << QRect(606, 101, 297, 305) << "";
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 8, 281, 289) << "";
    QTest::newRow("Edit3") << "Edit3" << QRect(254, 133, 627, 28) << "";
    QTest::newRow("Edit4") << "Edit4" << QRect(254, 165, 361, 28) << "";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(254, 205, 145, 28) << "1";
    QTest::newRow("Edit6") << "Edit6" << QRect(432, 961, 1, 28) << "";
    QTest::newRow("Edit5") << "Edit5" << QRect(534, 205, 73, 28) << "2018";
    QTest::newRow("ComboBox2") << "ComboBox2" << QRect(166, 253, 201, 28) << "Refraktor";
    QTest::newRow("Edit9") << "Edit9" << QRect(502, 253, 73, 28) << "";
    QTest::newRow("Edit7") << "Edit7" << QRect(710, 253, 57, 28) << "";
    QTest::newRow("Edit8") << "Edit8" << QRect(894, 253, 41, 28) << "";
    QTest::newRow("Edit10") << "Edit10" << QRect(166, 301, 329, 28) << "Projekcí na";
    QTest::newRow("Button3") << "Button3" << QRect(1006, 221, 75, 25) << "Button3";
    QTest::newRow("Button5") << "Button5" << QRect(968, 293, 75, 25) << "Button5";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(46, 341, 937, 145)
                               << "Pozorovatelé -  Přijmení jméno     číslo  zapsat do tabulky ";
    QTest::newRow("ComboBox3") << "ComboBox3" << QRect(742, 709, 329, 28) << "Projekcí na 25cm";
    QTest::newRow("Button1") << "Button1" << QRect(40, 15, 529, 50) << "Uložit";
    QTest::newRow("Edit18") << "Edit18" << QRect(96, 37, 180, 28) << "";
    QTest::newRow("Edit20") << "Edit20" << QRect(96, 101, 180, 28) << "";
    QTest::newRow("Edit22") << "Edit22" << QRect(384, 69, 180, 28) << "";
    QTest::newRow("Edit26") << "Edit26" << QRect(685, 101, 180, 28) << "";
    QTest::newRow("Label1") << "Label1" << QRect(78, 109, -1, 20) << "Hvězdárna (stanice)  ";
    QTest::newRow("Label3") << "Label3" << QRect(78, 141, -1, 20) << "Adresa    (stanice)";
    QTest::newRow("Label4") << "Label4" << QRect(78, 173, -1, 20) << "tel..   email";
    QTest::newRow("Label13") << "Label13" << QRect(398, 261, -1, 20) << "Průměr mm:";
    QTest::newRow("Label11") << "Label11" << QRect(352, 109, -1, 20) << "č.6";
    QTest::newRow("Label16") << "Label16" << QRect(656, 109, -1, 20) << "č.9";
}

void TestForm::controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QWidget *w = form->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (geometry.width() < 0) {
        // Labels size themselves to their captions.
        QCOMPARE(w->pos(), geometry.topLeft());
        QCOMPARE(w->height(), geometry.height());
        QVERIFY(w->width() >= w->sizeHint().width());
    } else {
        QCOMPARE(w->geometry(), geometry);
    }
    // Stays empty for a control of another kind, such as Panel2 or ListBox1, whose rows expect an
    // empty text.
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        shown = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(w))
        shown = c->currentText();
    else if (auto *b = qobject_cast<QPushButton *>(w))
        shown = b->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    QCOMPARE(shown, text);
}

void TestForm::startHeaderAndGrid() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Protokol"));
    QCOMPARE(form->width(), 1115);
    const ProtocolHeader h = form->header();
    QCOMPARE(h.values, startHeader().values);
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->count(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(control<QComboBox>(form, "ComboBox1")->itemText(i), QString::number(i + 1));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->itemText(1),
             QStringLiteral("Reflektor - zrcadlový"));
    QCOMPARE(form->protocolFolder(), fx->dir.path());
    QCOMPARE(form->daysInMonth(), 31);

    QCOMPARE(cell(0, 0), QStringLiteral("Den"));
    QCOMPARE(cell(15, 0), QStringLiteral("Č.Poz."));
    QCOMPARE(cell(16, 0), QStringLiteral("Poznámka"));
    QCOMPARE(cell(10, 0), QStringLiteral("r Nor."));
    QStringList row1;
    for (int c = 0; c < 17; ++c)
        row1 << cell(c, 1);
    // All 17 columns of the second caption row in one comparison: h and m in columns 1 and 2, rS
    // and rJ in columns 10 and 11, the others empty.
    QCOMPARE(row1.join(u'|'), QStringLiteral("|h|m||||||||rS|rJ|||||"));
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(cell(0, 33), QString());
    QCOMPARE(cell(0, 34), QStringLiteral("Suma"));
    QCOMPARE(cell(0, 35), QStringLiteral("Prům."));

    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    // The form starts on row 34, a result row, with no day observed. The empty list of dialogs at
    // the end shows that this start reports no error.
    QCOMPARE(g->currentColumn(), 1);
    QCOMPARE(g->currentRow(), 34);
    QCOMPARE(g->geometry(), QRect(48, 485, 1038, 792));
    QCOMPARE(g->columnWidthPx(16), 200);
    QCOMPARE(g->columnWidthPx(5), 50);
    QCOMPARE(g->rowHeightPx(0), 24);
    QCOMPARE(g->rowHeightPx(1), 24);
    QCOMPARE(g->rowHeightPx(2), 20);
    QCOMPARE(g->rowHeightPx(33), 5);
    // Every row fits: the last one ends inside the grid's frame.
    QVERIFY(g->cellRect(16, 35).bottom() < g->viewport()->height());
    QVERIFY(g->cellRect(16, 35).right() < g->viewport()->width());
    // The content reaches 50 pixels below the save panel, and starts at the top.
    QCOMPARE(control<QFrame>(form, "Panel1")->y(), 1287);
    QCOMPARE(form->findChild<QWidget *>(QStringLiteral("Panel3"))->y(), 1418);
    QCOMPARE(form->content()->height(), 1419);
    QCOMPARE(form->scrollArea()->verticalScrollBar()->value(), 0);
    QVERIFY(dialogs->shown.isEmpty());
}

// isVisible also needs every ancestor to be shown, so a control inside a hidden panel counts as
// hidden. A control merely scrolled out of sight, as lower parts of the form may be, still counts
// as visible.
void TestForm::hiddenControls() {
    for (const char *name : {"Button2", "Button3", "Button5", "ComboBox3", "Panel2"})
        QVERIFY2(!form->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    for (const char *name : {"Edit1", "StringGrid1", "Button1", "Edit26", "StaticText2"})
        QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
}

void TestForm::tabOrder() {
    // Tab from the month box lands in the one-pixel Edit6; from the
    // instrument box in the aperture field.
    QWidget *w = control<StringGrid>(form, "StringGrid1");
    QStringList order;
    for (int i = 0; i < 22; ++i) {
        order << w->objectName();
        // Qt's focus chain also holds widgets that Tab passes over. The loop steps past those that
        // take no focus or are hidden within the form, and past unnamed ones, which would leave
        // gaps in the compared list. The 22 steps cover the grid and the 21 stops expected after
        // it.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form) ||
               w->objectName().isEmpty());
    }
    QCOMPARE(order.join(u' '),
             QStringLiteral("StringGrid1 Edit1 Edit2 Edit3 Edit4 ComboBox1 Edit6 Edit5 ComboBox2 "
                            "Edit9 Edit7 Edit8 Edit18 Edit19 Edit20 Edit21 Edit22 Edit23 Edit24 "
                            "Edit25 Edit26 Button1"));
}

void TestForm::monthChangeRenumbersDays_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2024") << "2024" << 2 << 29;
    QTest::newRow("February 2023") << "2023" << 2 << 28;
    // A century is a leap year only when 400 divides it: 1900 has 28 days in February, 2000 has
    // 29.
    QTest::newRow("February 1900") << "1900" << 2 << 28;
    QTest::newRow("February 2000") << "2000" << 2 << 29;
    QTest::newRow("April") << "2023" << 4 << 30;
    QTest::newRow("December") << "2023" << 12 << 31;
    QTest::newRow("year with blanks and sign") << "  +2024" << 2 << 29;
}

void TestForm::monthChangeRenumbersDays() {
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(int, days);
    // The year goes in first because the month's change reads it; a year set afterwards would not
    // renumber the days.
    control<QLineEdit>(form, "Edit5")->setText(year);
    chooseMonth(month);
    QCOMPARE(form->daysInMonth(), days);
    // All 31 rows are looked at, not just the month's own: for 28 days, rows 30 to 32 must have
    // lost their numbers.
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), day <= days ? QString::number(day) : QString());
    QVERIFY(dialogs->shown.isEmpty());
}

void TestForm::monthChangeKeepsDataAndMovesFocus() {
    // Row 32 is day 31, which April lacks. The change clears the day's number in column 0 and must
    // keep what was entered beside it, so that going back to a longer month shows the value again.
    fill(3, 32, QStringLiteral("5"));
    fill(16, 31, QStringLiteral("poznámka"));
    chooseMonth(4);
    QCOMPARE(form->daysInMonth(), 30);
    QCOMPARE(cell(0, 32), QString());
    QCOMPARE(cell(3, 32), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));
    // From February to January the numbers 29 to 31 have to come back, which a change that merely
    // blanks rows would miss.
    chooseMonth(2);
    chooseMonth(1);
    QCOMPARE(form->daysInMonth(), 31);
    for (int day = 29; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(cell(16, 31), QStringLiteral("poznámka"));
}

void TestForm::typedMonthCharacterIsAChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tabAfter");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("wheeled");
    // No month but 2 begins with a 2, so the focus moves on at once. A 1 may still become 10, 11
    // or 12 and waits, until a second digit or a Tab by hand.
    QTest::newRow("2 moves on") << "2" << false << 28 << "Edit6"
                                << "3";
    QTest::newRow("1 waits for a second digit") << "1" << false << 31 << "ComboBox1"
                                                << "2";
    QTest::newRow("1, then Tab") << "1" << true << 31 << "Edit6"
                                 << "2";
    QTest::newRow("12") << "12" << false << 31 << "Edit6"
                        << "12";
    QTest::newRow("11") << "11" << false << 30 << "Edit6"
                        << "12";
    QTest::newRow("9") << "9" << false << 30 << "Edit6"
                       << "10";
    // The 0 typed first is no month, yet it must not raise an error while the user is still
    // typing; the 4 after it makes April.
    QTest::newRow("leading zero") << "04" << false << 30 << "Edit6"
                                  << "5";
}

void TestForm::typedMonthCharacterIsAChange() {
    QFETCH(QString, typed);
    QFETCH(bool, tabAfter);
    QFETCH(int, days);
    QFETCH(QString, focus);
    QFETCH(QString, wheeled);
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    // June is the start, so a typed 2 or 1 changes the number of days. The choice itself moves the
    // focus away, which is why the box takes it again below, and selecting its text lets the first
    // character replace the 6.
    chooseMonth(6);
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    month->setFocus();
    month->lineEdit()->selectAll();
    // Each key goes to whatever has the focus at that moment, as from a real keyboard. Were the
    // focus to move after the 1 of 12, the 2 would land in another field and the text would stay
    // 1.
    for (const QChar c : typed)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    if (tabAfter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Each character is a change: the days follow the text at once.
    QCOMPARE(month->currentText(), typed);
    QCOMPARE(form->daysInMonth(), days);
    QCOMPARE(cell(0, days + 1), QString::number(days));
    QCOMPARE(cell(0, days + 2), QString());
    // The change pressed Tab once the text could be no other month, and the
    // next character no longer reaches the box.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(dialogs->shown.isEmpty());
    // The list follows the typed month: one wheel step goes on from it.
    QCOMPARE(month->currentIndex(), textToInt(typed) - 1);
    month->setFocus();
    // An angle of -120 is one notch towards the end of the list. A combo box steps from its
    // current index, not from its text, so 04 must have set index 3 for the step to reach 5. On
    // 12, the last entry, the text stays.
    const QPointF at = QPointF(month->rect().center());
    QWheelEvent step(at, month->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(month, &step);
    QCOMPARE(month->currentText(), wheeled);
}

// The year is checked before the days are renumbered and before the focus moves on, so the error
// leaves the 31 numbers and the focus as they were. The month box itself does keep the chosen 2.
void TestForm::monthChangeWithBadYearChangesNothing() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("20x3"));
    chooseMonth(2);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("error: '20x3' is not a valid integer value.")});
    QCOMPARE(form->daysInMonth(), 31);
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(QApplication::focusWidget(), control<QComboBox>(form, "ComboBox1"));
}

void TestForm::monthTextOutsideTheList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days"); // 0: refused
    QTest::newRow("leading blank") << " 2" << 28;
    QTest::newRow("leading zero") << "04" << 30;
    // $B is hexadecimal 11, November, with 30 days: the box takes the same forms of integers as
    // the grid's cells.
    QTest::newRow("hexadecimal") << "$B" << 30;
    QTest::newRow("thirteen") << "13" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("a word") << "únor" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestForm::monthTextOutsideTheList() {
    QFETCH(QString, text);
    QFETCH(int, days);
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    // Starting from April makes a refusal visible: the form must still have 30 days and an empty
    // number in row 32, neither blanked further nor reset to 31.
    chooseMonth(4);
    control<QComboBox>(form, "ComboBox1")->setEditText(text);
    control<QComboBox>(form, "ComboBox1")->setFocus();
    // setEditText does not count as the user's change, so the text is only judged once this call
    // raises one.
    chooseMonthAsIs(form);
    if (days > 0) {
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(form->daysInMonth(), days);
        QCOMPARE(cell(0, days + 1), QString::number(days));
    } else {
        QCOMPARE(
            dialogs->shown,
            QStringList{
                QStringLiteral("error: Měsíc „%1“ není platný: zadejte číslo 1 až 12.").arg(text)});
        QCOMPARE(form->daysInMonth(), 30);
        QCOMPARE(cell(0, 31), QStringLiteral("30"));
        QCOMPARE(cell(0, 32), QString());
    }
}

// Setting a text or an index from code emits Qt's change signals but not those of a user's action.
// Nothing may follow from it: with the month set to 2 the form still has 31 days, and the focus
// stays in Edit1.
void TestForm::programSetTextRunsNoHandler() {
    control<QLineEdit>(form, "Edit1")->setFocus();
    control<QComboBox>(form, "ComboBox1")->setEditText(QStringLiteral("2"));
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    control<QComboBox>(form, "ComboBox2")->setEditText(QStringLiteral("Reflektor - zrcadlový"));
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(0);
    QCOMPARE(form->daysInMonth(), 31);
    QCOMPARE(cell(0, 32), QStringLiteral("31"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit1"));
}

void TestForm::yearAloneDoesNotRenumber() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2024"));
    chooseMonth(2);
    QCOMPARE(form->daysInMonth(), 29);
    control<QLineEdit>(form, "Edit5")->setFocus();
    control<QLineEdit>(form, "Edit5")->selectAll();
    // Typed like a user's input, so that no signal of the year field is left out. February 2023
    // has 28 days, but the 29 of 2024 stay until the month is changed again.
    QTest::keyClicks(control<QLineEdit>(form, "Edit5"), QStringLiteral("2023"));
    QCOMPARE(form->daysInMonth(), 29);
    QCOMPARE(cell(0, 30), QStringLiteral("29"));
}

void TestForm::instrumentChangeMovesFocusToAperture() {
    control<QComboBox>(form, "ComboBox2")->setFocus();
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(1);
    Q_EMIT control<QComboBox>(form, "ComboBox2")->activated(1);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit9"));
    // One typed character is a change too.
    control<QComboBox>(form, "ComboBox2")->setFocus();
    control<QComboBox>(form, "ComboBox2")->lineEdit()->selectAll();
    // The key is sent without Shift, so the box receives a small n, which replaces the selected
    // text.
    QTest::keyClick(control<QComboBox>(form, "ComboBox2")->lineEdit(), Qt::Key_N);
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("n"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit9"));
    QVERIFY(dialogs->shown.isEmpty());
}

void TestForm::clickOnResultRowsSums() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    fill(1, 2, QStringLiteral("8"));
    fill(1, 3, QStringLiteral("9"));
    fill(1, 4, QStringLiteral("10"));
    fill(3, 2, QStringLiteral("2"));
    fill(3, 4, QStringLiteral("4"));
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    // Leaves the starting row 34 for a day row, where nothing is summed, so that the click below
    // really moves to a result row.
    g->setCurrentCell(5, 20);
    QCOMPARE(cell(3, 34), QString());
    // Column 7 is clicked but all columns are summed: column 3 gets 2 + 4 = 6 and 6 / 2 = 3,0.
    // Three observed days of January's 31 are 9,7%.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(7, 35).center());
    QCOMPARE(g->currentRow(), 35);
    QCOMPARE(cell(3, 34), QStringLiteral("6"));
    QCOMPARE(cell(3, 35), QStringLiteral("3,0"));
    QCOMPARE(cell(16, 34), QStringLiteral("N=3"));
    QCOMPARE(cell(16, 35), QStringLiteral("9,7%"));

    // By keyboard from the last day: through the separator to "Suma".
    fill(3, 5, QStringLiteral("6"));
    fill(1, 5, QStringLiteral("7"));
    g->setCurrentCell(3, 32);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->currentRow(), 33);
    QCOMPARE(cell(3, 34), QStringLiteral("6"));
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->currentRow(), 34);
    QCOMPARE(cell(3, 34), QStringLiteral("12"));
    QCOMPARE(cell(16, 34), QStringLiteral("N=4"));
}

void TestForm::clickSemantics() {
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    // Counts the grid's clicks from here on. A move of the current cell by code, mouse or keyboard
    // counts as one, which is how a summation also starts without the mouse.
    QSignalSpy clicks(g, &StringGrid::cellClicked);
    g->setCurrentCell(4, 10);
    QCOMPARE(clicks.count(), 1);
    g->setCurrentCell(4, 10); // already current: no click
    QCOMPARE(clicks.count(), 1);
    g->setCurrentCell(0, 10); // fixed cells never become current
    g->setCurrentCell(4, 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(g->currentColumn(), 4);
    QCOMPARE(g->currentRow(), 10);

    // Press and release together add one click, not two.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(g->currentColumn(), 6);
    // A press on the current cell is a click of its own and opens the editor.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QCOMPARE(clicks.count(), 3);
    QVERIFY(g->isEditing());
    // Closes the editor, which would otherwise still be open and hold the focus during the presses
    // that follow.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Presses on captions and with other buttons move nothing.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(0, 12).center());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(8, 0).center());
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->cellRect(8, 14).center());
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(g->currentColumn(), 6);
    QCOMPARE(g->currentRow(), 12);
    // Keyboard moves raise it too, and stop at the captions.
    g->setFocus();
    // The top left cell that can be current. Left would lead to the day numbers and Up to the
    // captions, so both keys must leave the cell and the count alone. The count is taken after
    // this move, as the move raises a click of its own.
    g->setCurrentCell(1, 2);
    const qsizetype before = clicks.count();
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(g->currentColumn(), 1);
    QCOMPARE(g->currentRow(), 2);
    QCOMPARE(clicks.count(), before);
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(g->currentColumn(), 2);
    QCOMPARE(clicks.count(), before + 1);
}

void TestForm::summationErrorIsShown() {
    fill(1, 5, QStringLiteral("8"));
    fill(4, 5, QStringLiteral("1.5"));
    fill(4, 34, QStringLiteral("old"));
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(4, 35);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("error: '1.5' is not a valid integer value.")});
    QCOMPARE(cell(4, 34), QStringLiteral("old"));
    // The error does not undo the move: row 35 stays current although the summation was refused.
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentRow(), 35);
}

void TestForm::percentageFollowsHeaderMonth() {
    // The header's month decides the percentage even when the day rows were
    // never renumbered for it.
    for (int day = 1; day <= 31; ++day)
        fill(1, day + 1, QStringLiteral("9"));
    control<QComboBox>(form, "ComboBox1")->setEditText(QStringLiteral("2"));
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    // setEditText above ran no handler, so 31 day rows stand beside a header saying February 2023.
    // The share is taken from the header: 31 / 28 = 110,7%.
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(2, 35);
    QCOMPARE(form->daysInMonth(), 31);
    QCOMPARE(cell(16, 34), QStringLiteral("N=31"));
    QCOMPARE(cell(16, 35), QStringLiteral("110,7%"));
}

void TestForm::paintedColours() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    chooseMonth(2);
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    g->setFocus();
    g->setCurrentCell(5, 10);
    // The current cell of a focused grid has the same colour as the rows of days the month lacks.
    // February 2023 ends in row 29, so row 31 is shaded, its number column included, while row 29
    // keeps white cells and a grey caption.
    QCOMPARE(cellColour(5, 10), QColor(220, 200, 200));
    QCOMPARE(cellColour(6, 10), QColor(255, 255, 255));
    QCOMPARE(cellColour(5, 31), QColor(220, 200, 200));
    QCOMPARE(cellColour(0, 31), QColor(220, 200, 200));
    QCOMPARE(cellColour(5, 29), QColor(255, 255, 255));
    QCOMPARE(cellColour(0, 29).red(), 192);
    QCOMPARE(cellColour(7, 0).red(), 192);
    // Without the focus the current cell is white like the others; a
    // selected block does not colour its cells.
    control<QLineEdit>(form, "Edit1")->setFocus();
    QCOMPARE(cellColour(5, 10), QColor(255, 255, 255));
    g->setFocus();
    // The model's index takes the row first, unlike cellColour, which takes the column first. This
    // block is rows 12 to 14 by columns 3 to 6, so column 4 in row 13 lies inside it.
    g->selectionModel()->select(QItemSelection(g->model()->index(12, 3), g->model()->index(14, 6)),
                                QItemSelectionModel::Select);
    QCOMPARE(cellColour(4, 13), QColor(255, 255, 255));
}

namespace {

// The box of the letters inside an area of a picture filled with the colour:
// every pixel clearly darker than the fill.
QRect inkBox(const QImage &image, const QRect &area, const QColor &fill) {
    // The faint edge pixels of smoothed letters stay above this limit and are not counted. On
    // white, grey 255, a pixel needs less than 195; on the shaded colour, grey 206, less than 146.
    const int darker = qGray(fill.rgb()) - 60;
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the box.
    // With no dark pixel the result stays null.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < darker)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The letters of a text drawn in the font into a room of the given size,
// aligned as given, over the fill: relative to the room's top-left corner.
// The room cuts nothing when it is large enough.
QRect inkIn(const QString &text, const QFont &font, const QSize &room, Qt::Alignment alignment,
            const QColor &fill) {
    // The picture is 20 pixels larger than the room on each side, so a letter reaching over the
    // room's edge is still measured; its position may then be negative.
    const QPoint margin(20, 20);
    QImage image(room + QSize(40, 40), QImage::Format_RGB32);
    image.fill(fill);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(margin, room), alignment | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return inkBox(image, image.rect(), fill).translated(-margin);
}

// The same text with nothing to cut it: its line starting at the top-left
// corner, however large the text is.
QRect inkOf(const QString &text, const QFont &font, const QColor &fill) {
    const QFontMetrics metrics(font);
    // The 20 spare pixels each way keep the text from being clipped where a letter's ink passes
    // its advance width or the line's height.
    return inkIn(text, font, QSize(metrics.horizontalAdvance(text) + 20, metrics.height() + 20),
                 Qt::AlignLeft, fill);
}

// The grid's picture of a cell's text, relative to the cell's text room.
QRect cellInk(const StringGrid &grid, int column, int row, const QColor &fill) {
    const QImage shot = grid.viewport()->grab().toImage();
    // The shift below takes off the cell's corner and the text inset, so that 0,0 is the corner of
    // the text's room, as in inkIn and inkOf. Without it the boxes could not be compared.
    const QRect cell = grid.cellRect(column, row);
    // Inside the cell's edges, which a caption cell draws in white and grey.
    return inkBox(shot, cell.adjusted(1, 1, -1, -1), fill)
        .translated(-cell.topLeft() - QPoint(CellTextInset, CellTextInset));
}

QSize roomOf(const StringGrid &grid, int column, int row) {
    return grid.cellRect(column, row)
        .adjusted(CellTextInset, CellTextInset, -CellTextInset, -CellTextInset)
        .size();
}

QString describe(const QRect &ink, const QSize &room) {
    return QStringLiteral("ink %1,%2 %3 × %4 in a room %5 × %6")
        .arg(ink.x())
        .arg(ink.y())
        .arg(ink.width())
        .arg(ink.height())
        .arg(room.width())
        .arg(room.height());
}

} // namespace

// The rows keep their designed heights, and the grid's font is the largest up
// to the designed 16 pixels whose whole line, accents and tails included,
// fits the text's room in a day row.
void TestForm::gridFontFitsTheRows() {
    const StringGrid *g = control<StringGrid>(form, "StringGrid1");
    // Two caption rows of 24 pixels, the separator of 5 and 20 for each other row, the two result
    // rows included.
    for (int row = 0; row < GridModel::RowCount; ++row)
        QCOMPARE(g->rowHeightPx(row), row < 2 ? 24 : row == GridModel::SeparatorRow ? 5 : 20);
    const QFont font = g->font();
    QVERIFY(font.pixelSize() <= 16);
    QVERIFY(QFontMetrics(font).height() <= 20 - 2 * CellTextInset);
    // Below 16 pixels, the next larger size must fail to fit, or the chosen font would not be the
    // largest. At 16 the designed limit is reached and there is nothing more to try.
    if (font.pixelSize() < 16) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        QVERIFY(QFontMetrics(larger).height() > 20 - 2 * CellTextInset);
    }
}

void TestForm::cellTextShowsWhole_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("remark with tails and a comma") << 16 << 3 << "Slabý seeing, oblačno";
    QTest::newRow("mean with a comma") << 3 << 35 << "12,5";
    QTest::newRow("share") << 16 << 35 << "100,0%";
    QTest::newRow("caption with a háček") << 15 << 0 << "Č.Poz.";
    QTest::newRow("caption") << 11 << 0 << "r Sou.";
    QTest::newRow("second caption with a tail") << 11 << 1 << "rJ";
    QTest::newRow("day number") << 0 << 30 << "29";
}

// Every letter of a text that fits its cell is painted whole: what the grid
// shows is what the same text drawn freely shows, centred in the cell's room.
void TestForm::cellTextShowsWhole() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    fill(column, row, text);
    const StringGrid &g = *control<StringGrid>(form, "StringGrid1");
    // The cell's own colour is the background for both pictures. Caption cells are grey, so with a
    // fixed white the darkness limit in inkBox would be set too high for them.
    const QColor fill = cellColour(column, row);
    const QRect ink = cellInk(g, column, row, fill);
    const QSize room = roomOf(g, column, row);
    const QRect whole = inkOf(text, g.font(), fill);
    const QString where = describe(ink, room) +
                          QStringLiteral(", whole %1 × %2").arg(whole.width()).arg(whole.height());
    // Nothing is cut above or below: the line starts at the room's top.
    QCOMPARE(ink.top(), whole.top());
    QCOMPARE(ink.height(), whole.height());
    QVERIFY2(ink.bottom() < room.height(), qPrintable(where));
    // Nor at the sides, with room to spare on both.
    QVERIFY2(qAbs(ink.width() - whole.width()) <= 1, qPrintable(where));
    QVERIFY2(ink.left() > 0 && ink.right() < room.width() - 1, qPrintable(where));
    // The free space on both sides may differ by two pixels, as centring has to round. In a room
    // 46 wide, ink from 10 to 35 leaves 10 on the left and 46 - 1 - 35 = 10 on the right.
    QVERIFY2(qAbs(ink.left() - (room.width() - 1 - ink.right())) <= 2, qPrintable(where));
}

void TestForm::textWiderThanItsCell_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut"); // shown in part, whole in the tooltip

    const QString remark = QStringLiteral(
        "Slabý seeing, oblačno, skvrny u okraje jen tušené, po poledni se vyjasnilo a pak "
        "zase zatáhlo; kresba dokončena projekcí na 25 cm za občasného průvanu v kopuli.");
    QTest::newRow("long remark") << 16 << 7 << remark << true;
    QTest::newRow("long remark in the last day") << 16 << 32 << remark << true;
    QTest::newRow("short remark") << 16 << 7 << "opar" << false;
    // Cut like the long remark, but outside the remark column: it stays centred and loses its ends
    // on both sides.
    QTest::newRow("figure too wide") << 3 << 7 << "1234567" << true;
    QTest::newRow("figure") << 3 << 7 << "1234" << false;
}

// A remark wider than its cell shows its start from the cell's left edge,
// other texts stay centred; whatever is cut is offered whole as the cell's
// tooltip, and a cell that shows all of its text offers none.
void TestForm::textWiderThanItsCell() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    fill(column, row, text);
    const StringGrid &g = *control<StringGrid>(form, "StringGrid1");
    const QColor fill = cellColour(column, row);
    const QRect ink = cellInk(g, column, row, fill);
    const QSize room = roomOf(g, column, row);
    const bool fromStart = cut && column == GridModel::RemarkColumn;
    // Drawn into a room of the cell's own size, so a long text is clipped here as in the grid.
    // Comparing the edges of the ink then tells a text that starts at the left from a centred one.
    const QRect expected =
        inkIn(text, g.font(), room, fromStart ? Qt::AlignLeft : Qt::AlignHCenter, fill);
    QVERIFY2(
        qAbs(ink.left() - expected.left()) <= 1 && qAbs(ink.right() - expected.right()) <= 1,
        qPrintable(describe(ink, room) + QStringLiteral(", expected ") + describe(expected, room)));
    QCOMPARE(ink.top(), expected.top());
    QCOMPARE(ink.height(), expected.height());
    if (fromStart)
        // The first letter where it stands when the text starts at the room's edge.
        QCOMPARE(ink.left(), inkOf(text, g.font(), fill).left());

    // No tooltip is up before, so that one shown is this cell's.
    QToolTip::hideText();
    // Qt hides a tooltip with a delay, so the test waits until none is up before asking for the
    // cell's own.
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint centre = g.cellRect(column, row).center();
    // Asks for the tooltip directly instead of resting the mouse over the cell. The event needs
    // both positions: the one in the viewport tells which cell is meant, the global one is on the
    // screen.
    QHelpEvent help(QEvent::ToolTip, centre, g.viewport()->mapToGlobal(centre));
    QApplication::sendEvent(g.viewport(), &help);
    if (cut) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
}

// The form and its widgets need a full QApplication, which this macro creates before the tests
// run.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
