// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/formfixture.h"
#include "common/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

// Compared as a whole, spaces and exclamation marks included. The part before the colon is how the
// recorded list marks a message box.
const QString NotANumber = QStringLiteral("message: Nepovolený znak !!!!!  Jen čísla.");

// Sends one vertical wheel event to the middle of the target. A positive angle turns up, a
// negative one down, and 120 is one usual step. The event is delivered before the call returns, so
// the result can be tested right after it.
void wheel(QWidget *target, int angle) {
    const QPointF pos = QPointF(target->rect().center());
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Plays keys and wheel turns into a running form and checks where they end up: in a cell, a header
// field, the current cell or the form's scroll bar. Each test, and each row of its table, gets a
// new fixture in init and loses it in cleanup, so typed text, focus and recorded messages do not
// carry over. Most tests set the focus first, because it decides who receives the input, then
// compare the outcome and, where a key may be refused, the list of messages shown.
class TestInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void gridFilter_data();
    void gridFilter();
    void controlKeysInNumberColumns_data();
    void controlKeysInNumberColumns();
    void escapeStillCancelsInRemarks();
    void separatorGuards_data();
    void separatorGuards();

    void arrowKeys_data();
    void arrowKeys();
    void arrowKeyKeepsTypedText();

    void wheelScrollsForm_data();
    void wheelScrollsForm();
    void wheelMovesGridRowWhileFocused_data();
    void wheelMovesGridRowWhileFocused();
    void wheelAddsUpSmallMovements();
    void wheelOverComboBoxDoesNotChangeIt();

private:
    // Looked up anew at every call, since each test row has its own form; a pointer kept from one
    // row would dangle in the next.
    StringGrid *grid() { return control<StringGrid>(fx->form, "StringGrid1"); }
    QScrollBar *formBar() { return fx->form->scrollArea()->verticalScrollBar(); }
    std::unique_ptr<FormFixture> fx;
};

void TestInput::init() {
    // A failed start ends the row here, and Qt Test then does not run the test itself.
    fx = std::make_unique<FormFixture>();
    QVERIFY(fx->start());
}

void TestInput::cleanup() {
    // Destroys the old form before the next init. Without this, init would build the new fixture
    // while the old one was still alive.
    fx.reset();
}

// Every refused character costs one message and the rest of the text goes on: "-+ 8" loses the
// minus, the plus and the blank, so three refusals leave "8". The number columns take a full stop
// but no comma, so "1,5" ends as "15"; column 16 takes everything.
void TestInput::gridFilter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("refusals");
    QTest::newRow("letter between digits") << 5 << "1a2"
                                           << "12" << 1;
    QTest::newRow("full stop passes") << 3 << "1.5"
                                      << "1.5" << 0;
    QTest::newRow("decimal comma refused") << 3 << "1,5"
                                           << "15" << 1;
    QTest::newRow("signs and blank refused") << 1 << "-+ 8"
                                             << "8" << 3;
    QTest::newRow("hour column") << 1 << "10"
                                 << "10" << 0;
    QTest::newRow("observer column") << 15 << "x3"
                                     << "3" << 1;
    QTest::newRow("Czech letter refused") << 14 << "č"
                                          << "" << 1;
    QTest::newRow("remarks take anything") << 16 << "Ab ,;č-+."
                                           << "Ab ,;č-+." << 0;
}

void TestInput::gridFilter() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(int, refusals);
    grid()->setFocus();
    grid()->setCurrentCell(column, 7);
    type(typed);
    // Return commits the editor's text to the cell; until then the cell still holds its former
    // text.
    key(Qt::Key_Return);
    QCOMPARE(fx->cell(column, 7), cell);
    // As many copies of the message as there were refusals. With none the list is empty, so any
    // unexpected box fails the row as well.
    QCOMPARE(fx->dialogs->shown, QStringList(refusals, NotANumber));
}

// Control keys and shortcuts are no typed characters: no box, and each does
// its usual work in the cell's editor. Escape puts back the text the cell
// had before the editing.
void TestInput::controlKeysInNumberColumns_data() {
    // Each row starts with "7" in the cell, "12" typed over it and "99" on the clipboard, the
    // typed text being selected before the key. Copy therefore leaves 12 in both places, cut
    // empties the cell and puts 12 on the clipboard, and paste turns the cell to 99.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("clipboard");
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "7"
                            << "99";
    QTest::newRow("copy") << int(Qt::Key_C) << ctrl << "12"
                          << "12";
    QTest::newRow("cut") << int(Qt::Key_X) << ctrl << ""
                         << "12";
    QTest::newRow("paste") << int(Qt::Key_V) << ctrl << "99"
                           << "99";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << ""
                               << "99";
}

void TestInput::controlKeysInNumberColumns() {
    // This local variable hides the helper function of the same name, hence the leading colons in
    // the calls below.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, cell);
    QFETCH(QString, clipboard);
    // A known text, so that a key which should leave the clipboard alone can be seen to have done
    // so.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    fx->cells().setText(4, 9, QStringLiteral("7"));
    grid()->setFocus();
    grid()->setCurrentCell(4, 9);
    type(QStringLiteral("12"));
    // The editor must be open by now, for the select-all and the key under test are meant for its
    // text and not for the grid.
    QVERIFY(grid()->isEditing());
    ::key(Qt::Key_A, Qt::ControlModifier);
    ::key(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(fx->dialogs->shown.isEmpty());
    // Escape has closed the editor already, so only the other keys need a Return to commit their
    // result.
    if (grid()->isEditing())
        ::key(Qt::Key_Return);
    QVERIFY(!grid()->isEditing());
    QCOMPARE(fx->cell(4, 9), cell);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestInput::escapeStillCancelsInRemarks() {
    grid()->setFocus();
    grid()->setCurrentCell(16, 9);
    type(QStringLiteral("text"));
    key(Qt::Key_Escape);
    QVERIFY(!grid()->isEditing());
    // The cell was empty before the typing, so cancelling must leave it empty.
    QCOMPARE(fx->cell(16, 9), QString());
    QVERIFY(fx->dialogs->shown.isEmpty());
}

// The messages are listed in the order of typing: "1,2;3" in Edit4 gives the comma's box, then the
// semicolon's, and leaves "123". Edit10 is not guarded and keeps both characters.
void TestInput::separatorGuards_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    const QString comma = QStringLiteral("message: Nepovolený znak  čárka");
    const QString semicolon = QStringLiteral("message: Nepovolený znak  středník");
    QTest::newRow("address with a comma") << "Edit3"
                                          << "Dlouhá 5, Brno"
                                          << "Dlouhá 5 Brno" << QStringList{comma};
    QTest::newRow("contact semicolon") << "Edit4"
                                       << ";"
                                       << "" << QStringList{semicolon};
    QTest::newRow("e-mail passes") << "Edit4"
                                   << "jan.novak@example.cz"
                                   << "jan.novak@example.cz" << QStringList{};
    QTest::newRow("both in contact") << "Edit4"
                                     << "1,2;3"
                                     << "123" << QStringList{comma, semicolon};
    QTest::newRow("other fields take both") << "Edit10"
                                            << "a,b;c"
                                            << "a,b;c" << QStringList{};
}

void TestInput::separatorGuards() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    auto *edit = fx->form->findChild<QLineEdit *>(field);
    edit->setFocus();
    // A field may start with a text of its own, as Edit10 does, which would otherwise mix with
    // what is typed.
    edit->clear();
    type(typed);
    QCOMPARE(edit->text(), text);
    QCOMPARE(fx->dialogs->shown, messages);
}

// While a cell is edited, an arrow moves to the neighbouring cell from columns 2 to 15 but does
// nothing at columns 1 and 16, in either direction. Without an editor those two columns can be
// left inwards, 1 to 2 and 16 to 15, yet never outwards: the day column 0 is not entered.
void TestInput::arrowKeys_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("expected");
    const int left = Qt::Key_Left, right = Qt::Key_Right;
    QTest::newRow("editing, middle, Left") << true << 5 << left << 4;
    QTest::newRow("editing, middle, Right") << true << 5 << right << 6;
    QTest::newRow("editing, column 2, Left") << true << 2 << left << 1;
    QTest::newRow("editing, column 15, Right") << true << 15 << right << 16;
    QTest::newRow("editing, column 1, Left") << true << 1 << left << 1;
    QTest::newRow("editing, column 1, Right") << true << 1 << right << 1;
    QTest::newRow("editing, column 16, Left") << true << 16 << left << 16;
    QTest::newRow("editing, column 16, Right") << true << 16 << right << 16;
    QTest::newRow("not editing, middle, Left") << false << 5 << left << 4;
    QTest::newRow("not editing, middle, Right") << false << 5 << right << 6;
    QTest::newRow("not editing, column 16, Left") << false << 16 << left << 15;
    QTest::newRow("not editing, column 16, Right") << false << 16 << right << 16;
    QTest::newRow("not editing, column 1, Left") << false << 1 << left << 1;
    QTest::newRow("not editing, column 1, Right") << false << 1 << right << 2;
    QTest::newRow("not editing, column 2, Left") << false << 2 << left << 1;
}

void TestInput::arrowKeys() {
    QFETCH(bool, editing);
    QFETCH(int, column);
    QFETCH(int, arrow);
    QFETCH(int, expected);
    grid()->setFocus();
    grid()->setCurrentCell(column, 12);
    if (editing) {
        // Opened by call and not by typing, so that no text is entered and only the arrow's effect
        // is tested.
        grid()->edit(grid()->currentIndex());
        QVERIFY(grid()->isEditing());
    }
    key(static_cast<Qt::Key>(arrow));
    QCOMPARE(grid()->currentColumn(), expected);
    QCOMPARE(grid()->currentRow(), 12);
    QVERIFY(fx->dialogs->shown.isEmpty());
}

void TestInput::arrowKeyKeepsTypedText() {
    grid()->setFocus();
    grid()->setCurrentCell(7, 20);
    // Created after the cell is set, so that it counts only what the typing and the arrow cause.
    // Leaving the editor by an arrow must report exactly one click.
    QSignalSpy clicks(grid(), &StringGrid::cellClicked);
    type(QStringLiteral("3"));
    QVERIFY(grid()->isEditing());
    key(Qt::Key_Right);
    QVERIFY(!grid()->isEditing());
    QCOMPARE(fx->cell(7, 20), QStringLiteral("3"));
    QCOMPARE(grid()->currentColumn(), 8);
    QCOMPARE(grid()->currentRow(), 20);
    QCOMPARE(clicks.count(), 1);
}

// One step of 120 scrolls 100 pixels, held within the bar's range: up from 40 stops at 0. Negative
// positions count back from the end, so -31 is 30 pixels before the last one, less than a whole
// step away.
void TestInput::wheelScrollsForm_data() {
    QTest::addColumn<int>("start"); // -1: the last position
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("expected"); // -1: the last position
    QTest::newRow("up at the top") << 0 << 120 << 0;
    QTest::newRow("up from 40") << 40 << 120 << 0;
    QTest::newRow("up from 250") << 250 << 120 << 150;
    QTest::newRow("down from the top") << 0 << -120 << 100;
    QTest::newRow("down near the end stops at the end") << -31 << -120 << -1;
    QTest::newRow("down at the end") << -1 << -120 << -1;
    QTest::newRow("two steps down at once") << 0 << -240 << 200;
}

void TestInput::wheelScrollsForm() {
    QFETCH(int, start);
    QFETCH(int, angle);
    QFETCH(int, expected);
    const int last = formBar()->maximum();
    // The table uses fixed positions up to 250, which a shorter range would clip.
    QVERIFY(last > 300);
    control<QLineEdit>(fx->form, "Edit1")->setFocus();
    formBar()->setValue(start < 0 ? last + start + 1 : start);
    // The pointer is over the grid, yet the focus decides.
    wheel(grid()->viewport(), angle);
    QCOMPARE(formBar()->value(), expected < 0 ? last + expected + 1 : expected);
    // Still the row the grid starts on: the wheel must not have moved it as well.
    QCOMPARE(grid()->currentRow(), 34);
}

// Each 120 moves one row, so -360 goes from 10 to 13. The caption rows above row 2 are not
// entered, while the separator row 33 can be.
void TestInput::wheelMovesGridRowWhileFocused_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("down from the separator to Suma") << 33 << -120 << 34;
    QTest::newRow("down at the last row") << 35 << -120 << 35;
    QTest::newRow("up from the first day") << 2 << 120 << 2;
    QTest::newRow("up from Suma") << 34 << 120 << 33;
    QTest::newRow("three down") << 10 << -360 << 13;
}

void TestInput::wheelMovesGridRowWhileFocused() {
    QFETCH(int, startRow);
    QFETCH(int, angle);
    QFETCH(int, expectedRow);
    fx->cells().setText(1, 3, QStringLiteral("11"));
    fx->cells().setText(6, 3, QStringLiteral("4"));
    grid()->setFocus();
    grid()->setCurrentCell(6, startRow);
    // Neither end of the range, so that a scroll in either direction would show.
    formBar()->setValue(200);
    // The pointer is over a header field, yet the grid has the focus.
    wheel(control<QLineEdit>(fx->form, "Edit3"), angle);
    QCOMPARE(grid()->currentRow(), expectedRow);
    QCOMPARE(grid()->currentColumn(), 6);
    QCOMPARE(formBar()->value(), 200);
    // The summation ran if the grid reached a result row.
    QCOMPARE(fx->cell(6, 34),
             std::max(startRow, expectedRow) >= 34 ? QStringLiteral("4") : QString());
}

// Half a step scrolls nothing, but it is remembered: the second -60 completes 120 and moves the
// form by a whole 100 pixels, not by 50 for each event.
void TestInput::wheelAddsUpSmallMovements() {
    control<QLineEdit>(fx->form, "Edit1")->setFocus();
    formBar()->setValue(0);
    wheel(control<QLineEdit>(fx->form, "Edit1"), -60);
    QCOMPARE(formBar()->value(), 0);
    wheel(control<QLineEdit>(fx->form, "Edit1"), -60);
    QCOMPARE(formBar()->value(), 100);
}

void TestInput::wheelOverComboBoxDoesNotChangeIt() {
    control<QLineEdit>(fx->form, "Edit1")->setFocus();
    formBar()->setValue(0);
    wheel(control<QComboBox>(fx->form, "ComboBox1"), -120);
    wheel(control<QComboBox>(fx->form, "ComboBox2"), -120);
    QCOMPARE(control<QComboBox>(fx->form, "ComboBox1")->currentText(), QStringLiteral("1"));
    QCOMPARE(control<QComboBox>(fx->form, "ComboBox2")->currentText(), QStringLiteral("Refraktor"));
    QCOMPARE(fx->form->sheet().daysInMonth(), 31);
    QCOMPARE(formBar()->value(), 200);
}

QTEST_MAIN(TestInput)
#include "tst_input.moc"
