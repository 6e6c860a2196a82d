// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing or typing the month and the instrument in the header: the day
// rows follow the month, and the focus moves on as it does for a change,
// leaving the form where it stands.
#include "formtest.h"
#include "platform/textint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

class TestMonth : public FormTest {
    Q_OBJECT
private Q_SLOTS:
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
    void monthChangeLeavesTheFormWhereItStands_data();
    void monthChangeLeavesTheFormWhereItStands();
    void tabIntoAControlOutOfViewScrollsToIt();
};

namespace {

// The form as a laptop's screen leaves it: lower than its content, so that
// the field behind the grid and the save button lie below what it shows.
void makeLow(TForm1 *form) {
    form->resize(form->width(), 640);
    QCoreApplication::processEvents();
}

bool wholeInView(const TForm1 *form, const QWidget *control) {
    const QWidget *viewport = form->scrollArea()->viewport();
    return viewport->rect().contains(QRect(control->mapTo(viewport, QPoint()), control->size()));
}

} // namespace

void TestMonth::monthChangeRenumbersDays_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2024") << "2024" << 2 << 29;
    QTest::newRow("February 2023") << "2023" << 2 << 28;
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one.
    QTest::newRow("February 1900") << "1900" << 2 << 28;
    QTest::newRow("February 2000") << "2000" << 2 << 29;
    QTest::newRow("April") << "2023" << 4 << 30;
    QTest::newRow("December") << "2023" << 12 << 31;
    QTest::newRow("year with blanks and sign") << "  +2024" << 2 << 29;
}

void TestMonth::monthChangeRenumbersDays() {
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(int, days);
    control<QLineEdit>(form, "Edit5")->setText(year);
    chooseMonth(month);
    QCOMPARE(form->sheet().daysInMonth(), days);
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), day <= days ? QString::number(day) : QString());
    QVERIFY(dialogs->shown.isEmpty());
}

void TestMonth::monthChangeKeepsDataAndMovesFocus() {
    fill(3, 32, QStringLiteral("5"));
    fill(16, 31, QStringLiteral("poznámka"));
    chooseMonth(4);
    QCOMPARE(form->sheet().daysInMonth(), 30);
    QCOMPARE(cell(0, 32), QString());
    QCOMPARE(cell(3, 32), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));
    chooseMonth(2);
    chooseMonth(1);
    QCOMPARE(form->sheet().daysInMonth(), 31);
    for (int day = 29; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(cell(16, 31), QStringLiteral("poznámka"));
}

void TestMonth::typedMonthCharacterIsAChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tabAfter");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("wheeled");
    // No month but 2 starts with "2", so focus leaves at once, while "1" may still become 10, 11
    // or 12. The last column is the text after one wheel step.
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
    // The lone "0" on the way to "04" must neither raise an error nor give up the focus, although
    // a finished "0" is refused.
    QTest::newRow("leading zero") << "04" << false << 30 << "Edit6"
                                  << "5";
}

void TestMonth::typedMonthCharacterIsAChange() {
    QFETCH(QString, typed);
    QFETCH(bool, tabAfter);
    QFETCH(int, days);
    QFETCH(QString, focus);
    QFETCH(QString, wheeled);
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    chooseMonth(6);
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    month->setFocus();
    month->lineEdit()->selectAll();
    for (const QChar c : typed)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    if (tabAfter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Each character is a change: the days follow the text at once.
    QCOMPARE(month->currentText(), typed);
    QCOMPARE(form->sheet().daysInMonth(), days);
    QCOMPARE(cell(0, days + 1), QString::number(days));
    QCOMPARE(cell(0, days + 2), QString());
    // The change pressed Tab once the text could be no other month, and the
    // next character no longer reaches the box.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(dialogs->shown.isEmpty());
    // The list follows the typed month: one wheel step goes on from it.
    QCOMPARE(month->currentIndex(), textToInt(typed) - 1);
    month->setFocus();
    const QPointF at = QPointF(month->rect().center());
    QWheelEvent step(at, month->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(month, &step);
    QCOMPARE(month->currentText(), wheeled);
}

void TestMonth::monthChangeWithBadYearChangesNothing() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("20x3"));
    chooseMonth(2);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("error: '20x3' is not a valid integer value.")});
    QCOMPARE(form->sheet().daysInMonth(), 31);
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(QApplication::focusWidget(), control<QComboBox>(form, "ComboBox1"));
}

void TestMonth::monthTextOutsideTheList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days"); // 0: refused
    QTest::newRow("leading blank") << " 2" << 28;
    QTest::newRow("leading zero") << "04" << 30;
    // A leading $ marks hexadecimal, so $B is 11, November, with 30 days.
    QTest::newRow("hexadecimal") << "$B" << 30;
    QTest::newRow("thirteen") << "13" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("a word") << "únor" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestMonth::monthTextOutsideTheList() {
    QFETCH(QString, text);
    QFETCH(int, days);
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    chooseMonth(4);
    control<QComboBox>(form, "ComboBox1")->setEditText(text);
    control<QComboBox>(form, "ComboBox1")->setFocus();
    chooseMonthAsIs(form);
    if (days > 0) {
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(form->sheet().daysInMonth(), days);
        QCOMPARE(cell(0, days + 1), QString::number(days));
    } else {
        QCOMPARE(
            dialogs->shown,
            QStringList{
                QStringLiteral("error: Měsíc „%1“ není platný: zadejte číslo 1 až 12.").arg(text)});
        QCOMPARE(form->sheet().daysInMonth(), 30);
        QCOMPARE(cell(0, 31), QStringLiteral("30"));
        QCOMPARE(cell(0, 32), QString());
    }
}

void TestMonth::programSetTextRunsNoHandler() {
    control<QLineEdit>(form, "Edit1")->setFocus();
    control<QComboBox>(form, "ComboBox1")->setEditText(QStringLiteral("2"));
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    control<QComboBox>(form, "ComboBox2")->setEditText(QStringLiteral("Reflektor - zrcadlový"));
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(0);
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QCOMPARE(cell(0, 32), QStringLiteral("31"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit1"));
}

void TestMonth::yearAloneDoesNotRenumber() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2024"));
    chooseMonth(2);
    QCOMPARE(form->sheet().daysInMonth(), 29);
    control<QLineEdit>(form, "Edit5")->setFocus();
    control<QLineEdit>(form, "Edit5")->selectAll();
    QTest::keyClicks(control<QLineEdit>(form, "Edit5"), QStringLiteral("2023"));
    QCOMPARE(form->sheet().daysInMonth(), 29);
    QCOMPARE(cell(0, 30), QStringLiteral("29"));
}

void TestMonth::instrumentChangeMovesFocusToAperture() {
    control<QComboBox>(form, "ComboBox2")->setFocus();
    control<QComboBox>(form, "ComboBox2")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it to stand for a user's choice.
    Q_EMIT control<QComboBox>(form, "ComboBox2")->activated(1);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit9"));
    // One typed character is a change too.
    control<QComboBox>(form, "ComboBox2")->setFocus();
    control<QComboBox>(form, "ComboBox2")->lineEdit()->selectAll();
    // The key replaces the selected text, leaving just "n". Unlike a "1" in the month box, any
    // first character here moves the focus on.
    QTest::keyClick(control<QComboBox>(form, "ComboBox2")->lineEdit(), Qt::Key_N);
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("n"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit9"));
    QVERIFY(dialogs->shown.isEmpty());
}

void TestMonth::monthChangeLeavesTheFormWhereItStands_data() {
    QTest::addColumn<QString>("typed"); // empty: the month chosen from the list
    QTest::addColumn<bool>("tabAfter");
    QTest::addColumn<int>("scrolled");
    QTest::newRow("chosen") << QString() << false << 0;
    QTest::newRow("12 typed") << QStringLiteral("12") << false << 0;
    QTest::newRow("1 typed, then Tab") << QStringLiteral("1") << true << 0;
    // The month in view near the window's top, the form scrolled a little.
    QTest::newRow("12 typed, scrolled") << QStringLiteral("12") << false << 150;
}

void TestMonth::monthChangeLeavesTheFormWhereItStands() {
    QFETCH(QString, typed);
    QFETCH(bool, tabAfter);
    QFETCH(int, scrolled);
    makeLow(form);
    QScrollBar *bar = form->scrollArea()->verticalScrollBar();
    bar->setValue(scrolled);
    QCOMPARE(bar->value(), scrolled);
    auto *field = control<QLineEdit>(form, "Edit6");
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    QVERIFY(!wholeInView(form, field));
    QVERIFY(wholeInView(form, month));
    const QPoint title = control<QLabel>(form, "StaticText1")->mapTo(form, QPoint());
    if (typed.isEmpty()) {
        chooseMonth(4);
    } else {
        month->setFocus();
        month->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (tabAfter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(control<QLabel>(form, "StaticText1")->mapTo(form, QPoint()), title);
    QVERIFY(wholeInView(form, month));
    QVERIFY(wholeInView(form, control<QLineEdit>(form, "Edit5")));
    // The next Tab reaches the year, in view where it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit5"));
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(dialogs->shown.isEmpty());
}

// Only the field behind the grid is passed over: Tab from the last observer
// to "Uložit", below what the form shows, scrolls to the button, and
// Shift+Tab back scrolls up to the observer.
void TestMonth::tabIntoAControlOutOfViewScrollsToIt() {
    makeLow(form);
    auto *observer = control<QLineEdit>(form, "Edit26");
    auto *save = control<QPushButton>(form, "Button1");
    QScrollBar *bar = form->scrollArea()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(wholeInView(form, observer));
    QVERIFY(!wholeInView(form, save));
    observer->setFocus();
    QTest::keyClick(observer, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), save);
    QVERIFY(bar->value() > 0);
    QVERIFY(wholeInView(form, save));
    QTest::keyClick(save, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), observer);
    QVERIFY(wholeInView(form, observer));
}

// Supplies main, which runs the private slots. The moc file is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(TestMonth)
#include "tst_form_month.moc"
