// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/formfixture.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "stations/stationlistbox.h"
#include "stations/stationtable.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// A point of the strip where StaticText2 overlaps the open panel, in the
// coordinates of the form's content: whichever of the two lies above is the
// widget found there.
const QPoint OverlapPoint(700, 310);

} // namespace

// The station picker driven through the real form: presses into the station
// fields, clicks and keys in the list, F12, and the hidden toggle button.
class TestPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test slot and before each data row of a slot, so no test
    // sees text, stacking or switches left by another.
    void init();
    void cleanup();

    void listHoldsEveryStation();
    void closedAtStart();
    void longNamesShownWhole();
    void pressOpensPanel_data();
    void pressOpensPanel();
    void edit1PressBringsPanelToFrontForGood();
    void choiceFillsAndCloses_data();
    void choiceFillsAndCloses();
    void choiceReplacesTypedText();
    void keyboardMoveChooses_data();
    void keyboardMoveChooses();
    void f12SwitchesPickerOff_data();
    void f12SwitchesPickerOff();
    void f12WhilePanelOpen();
    void switchedOffStaysOff();
    void button2Toggles();
    void button2LeavesPressedFieldDisabled_data();
    void button2LeavesPressedFieldDisabled();

private:
    // Gives Edit1 for exactly that name and Edit2 for all others, so a misspelt name in a data row
    // silently tests Edit2.
    QLineEdit *field(const QString &name) const;
    // Opens the picker by the given steps: "1" a press into Edit1, "2" a press
    // into Edit2, "b" a click of Button2.
    void open(const QString &steps);
    // Clicks list item `row` where the user sees it.
    void clickItem(int row);
    // A failed check here or in the other helpers returns from the helper alone. The test is
    // marked as failed, but the calling slot runs on with its next statement.
    void verifyClosed();
    // childAt() finds visible widgets only. While the panel is hidden this gives StaticText2
    // whatever the stacking order, so it tells which one is in front only with the panel open.
    QWidget *atOverlap() const { return form->content()->childAt(OverlapPoint); }
    // childAt() goes down to the innermost child, so a hit on the panel may come back as a widget
    // inside it. That is why descendants count too.
    bool panelAtOverlap() const {
        QWidget *w = atOverlap();
        return w == control<QFrame>(form, "Panel2") ||
               control<QFrame>(form, "Panel2")->isAncestorOf(w);
    }
    // Reads the order itself: Qt keeps sibling widgets in children() from bottom to top, and
    // raising one moves it to the end. Unlike childAt(), this also works while the panel is
    // hidden.
    bool panelAboveStaticText2() const {
        const QObjectList &order = form->content()->children();
        return order.indexOf(control<QFrame>(form, "Panel2")) >
               order.indexOf(control<QLabel>(form, "StaticText2"));
    }
    // Becomes 1 when Button2 opens the panel. A press into a field opens the panel too but leaves
    // this at 0, so the tag alone does not tell whether the panel is visible.
    int tag() const { return form->button2Tag(); }

    // Made anew in init() and dropped in cleanup(). The form is held beside it through a QPointer,
    // which turns null once the form is destroyed instead of dangling.
    std::unique_ptr<FormFixture> fx;
    QPointer<TForm1> form;
};

// If a check fails here, Qt Test skips the test slot itself, so the slots may use the form without
// testing it.
void TestPicker::init() {
    fx = std::make_unique<FormFixture>();
    QVERIFY(fx->start());
    // Taken only after start() has succeeded; every control lookup in the tests goes through this
    // pointer.
    form = fx->form;
}

void TestPicker::cleanup() {
    // Must happen here and not be left to init(): the assignment there builds the new fixture
    // before it releases the old one, so two fixtures would exist at the same time.
    fx.reset();
}

QLineEdit *TestPicker::field(const QString &name) const {
    return name == QLatin1String("Edit1") ? control<QLineEdit>(form, "Edit1")
                                          : control<QLineEdit>(form, "Edit2");
}

// The steps run from left to right, so "21" presses Edit2 first and Edit1 second. A character
// other than 1 or 2 counts as a click of Button2.
void TestPicker::open(const QString &steps) {
    for (const QChar step : steps) {
        // The fields get real mouse events because the press is what opens the picker. Button2 is
        // hidden in the form, so it is triggered through click(), which needs no visible button.
        if (step == u'1')
            QTest::mouseClick(control<QLineEdit>(form, "Edit1"), Qt::LeftButton);
        else if (step == u'2')
            QTest::mouseClick(control<QLineEdit>(form, "Edit2"), Qt::LeftButton);
        else
            control<QPushButton>(form, "Button2")->click();
    }
    // Checked at once, without waiting: opening has to be finished when the press or click
    // returns. Steps that end by closing the panel, such as "bb", fail here.
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
}

// Rows count from 0, so row 19 is station 020. The panel has to be open already, since a hidden
// list fails the first check.
void TestPicker::clickItem(int row) {
    StationListBox *list = control<StationListBox>(form, "ListBox1");
    QVERIFY(list->isVisible());
    // item() gives null for a row outside the list; the check turns a wrong row number into a
    // failure instead of a crash.
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // Has to come before the rectangle is asked for: visualItemRect() is in viewport coordinates
    // and changes with scrolling. Without it, a row such as 150 could lie below the visible part.
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QVERIFY(list->viewport()->rect().contains(centre));
    // The click goes to the viewport because that is the widget of an item view which receives the
    // mouse, and the centre is in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Closed means more than a hidden panel: both fields are enabled again, the tag is 0 and the
// caption is "?". Closing with Button2 after a press into a field does not meet this, as
// button2LeavesPressedFieldDisabled() shows.
void TestPicker::verifyClosed() {
    QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());
    QVERIFY(control<QLineEdit>(form, "Edit1")->isEnabled());
    QVERIFY(control<QLineEdit>(form, "Edit2")->isEnabled());
    QCOMPARE(tag(), 0);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("?"));
}

void TestPicker::listHoldsEveryStation() {
    const StationListBox *list = control<StationListBox>(form, "ListBox1");
    QCOMPARE(list->count(), StationTable::BuiltInCount);
    // The row is the only link from a list item to its station. Sorting would move the rows and a
    // click would then choose a different station.
    QVERIFY(!list->isSortingEnabled());
    for (int k = 0; k < list->count(); ++k) {
        // Rows start at 0 and stations at 1, and the code is padded to three digits: row 6 gives
        // "007", row 150 gives "151".
        const QString code = QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'));
        QCOMPARE(form->stations().code(k + 1), code);
        QVERIFY(!form->stations().label(k + 1).isEmpty());
        QCOMPARE(list->item(k)->text(),
                 code + QStringLiteral("  ") + form->stations().label(k + 1));
    }
    // Fixed texts for the first and last row, so that the list is not compared merely with values
    // taken from the same table.
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("001  ")));
    QVERIFY(list->item(150)->text().startsWith(QStringLiteral("151  ")));
    // The blanks of a label reach the list as stored.
    QCOMPARE(list->item(19)->text(), QStringLiteral("020  Trnkal S. -   Zlín"));
    QCOMPARE(list->item(150)->text(), QStringLiteral("151  Slunečná hvězdárna Kopřivnice "));
}

void TestPicker::closedAtStart() {
    QVERIFY(form->pickerEnabled());
    QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());
    QVERIFY(control<QLineEdit>(form, "Edit1")->isEnabled());
    QVERIFY(control<QLineEdit>(form, "Edit2")->isEnabled());
    QCOMPARE(tag(), 0);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("?"));
    // The button is hidden from the user but still works, which is why the tests call click() on
    // it.
    QVERIFY(!control<QPushButton>(form, "Button2")->isVisible());
    // The stacking order is asked for as well as the point, because a hidden panel is passed over
    // by childAt() and the next check would hold even if the panel were in front.
    QVERIFY(!panelAboveStaticText2());
    QCOMPARE(atOverlap(), control<QLabel>(form, "StaticText2"));
}

void TestPicker::longNamesShownWhole() {
    // The list has to be shown first, because its viewport width is compared with the text widths
    // below.
    open(QStringLiteral("1"));
    StationListBox *list = control<StationListBox>(form, "ListBox1");
    // The widest name, which the list cannot show whole, and the shortest.
    auto width = [list](int row) {
        // Measured with the font of the list itself, so the choice of rows follows the fonts of
        // the machine the test runs on.
        return list->fontMetrics().horizontalAdvance(list->item(row)->text());
    };
    // Both searches start from row 0, hence the loop from 1. The comparisons are strict, so the
    // first of several equally wide rows is kept.
    int widest = 0;
    int shortName = 0;
    for (int k = 1; k < list->count(); ++k) {
        if (width(k) > width(widest))
            widest = k;
        if (width(k) < width(shortName))
            shortName = k;
    }
    // Conditions of the test, not results: the widest name has to be cut off and the shortest has
    // to fit with at least a quarter of the width to spare. With other fonts or labels the hovers
    // below could prove nothing.
    QVERIFY(width(widest) > list->viewport()->width());
    QVERIFY(width(shortName) < list->viewport()->width() * 3 / 4);

    // Sends the tool tip event directly instead of moving the mouse and waiting for the hover
    // delay. The event carries the point twice, in viewport and in screen coordinates.
    auto hover = [list](int row) {
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
    };
    // The wide row comes first so that a tip is on screen; only then does hovering over the short
    // name show that the tip is taken away.
    hover(widest);
    QTRY_COMPARE(QToolTip::text(), list->item(widest)->text());
    hover(shortName);
    // Qt hides a tool tip after a short delay, so this has to poll.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestPicker::pressOpensPanel_data() {
    // A plain C string streamed into a row is stored as a QString, so the column is declared as
    // QString although the names are char pointers.
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<Qt::MouseButton>("button");
    for (const char *name : {"Edit1", "Edit2"}) {
        QTest::addRow("%s, left", name) << name << Qt::LeftButton;
        QTest::addRow("%s, right", name) << name << Qt::RightButton;
        QTest::addRow("%s, middle", name) << name << Qt::MiddleButton;
    }
}

// Two fields with three buttons each make six rows: any of the mouse buttons opens the panel, and
// the button makes no difference to the state afterwards.
void TestPicker::pressOpensPanel() {
    QFETCH(QString, pressed);
    QFETCH(Qt::MouseButton, button);
    QLineEdit *target = field(pressed);
    QLineEdit *other = target == control<QLineEdit>(form, "Edit1")
                           ? control<QLineEdit>(form, "Edit2")
                           : control<QLineEdit>(form, "Edit1");
    QTest::mouseClick(target, button);

    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
    // Only the pressed field is disabled. The other one can still be pressed while the panel is
    // open, which edit1PressBringsPanelToFrontForGood() relies on.
    QVERIFY(!target->isEnabled());
    QVERIFY(other->isEnabled());
    // Opening through a field does not touch the state of Button2. Its next click therefore still
    // counts as an opening one.
    QCOMPARE(tag(), 0);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("?"));
    // Only a press into Edit1 lifts the panel over StaticText2.
    const bool lifted = target == control<QLineEdit>(form, "Edit1");
    // The order of the children and the widget really found at the point have to agree; the panel
    // is visible here, so both can be asked.
    QCOMPARE(panelAboveStaticText2(), lifted);
    QCOMPARE(panelAtOverlap(), lifted);
    if (!lifted)
        QCOMPARE(atOverlap(), control<QLabel>(form, "StaticText2"));
}

void TestPicker::edit1PressBringsPanelToFrontForGood() {
    open(QStringLiteral("2"));
    // The panel is open at this moment and yet StaticText2 is found, so the panel lies below it.
    QCOMPARE(atOverlap(), control<QLabel>(form, "StaticText2"));

    // Edit1 still lies left of the open panel and can be pressed.
    QTest::mouseClick(control<QLineEdit>(form, "Edit1"), Qt::LeftButton);
    // Each press disables its own field and gives nothing back, so after both presses both fields
    // are disabled until a station is chosen.
    QVERIFY(!control<QLineEdit>(form, "Edit1")->isEnabled());
    QVERIFY(!control<QLineEdit>(form, "Edit2")->isEnabled());
    QVERIFY(panelAboveStaticText2());
    QVERIFY(panelAtOverlap());

    clickItem(1);
    verifyClosed();
    // The panel keeps its place in front but is hidden now, so childAt() looks through it to the
    // label.
    QCOMPARE(atOverlap(), control<QLabel>(form, "StaticText2"));

    // Opened again from Edit2, or by the button, it is still in front.
    open(QStringLiteral("2"));
    // A press into Edit2 does not lift the panel by itself, as the start of this test showed.
    // Finding it in front means the earlier lift has outlasted the closing.
    QVERIFY(panelAtOverlap());
    clickItem(2);
    open(QStringLiteral("b"));
    QVERIFY(panelAtOverlap());
}

void TestPicker::choiceFillsAndCloses_data() {
    QTest::addColumn<QString>("steps");
    // The list row, counted from 0; the expected code is one higher, so row 72 goes with "073".
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");
    QTest::newRow("first station, from Edit2")
        << "2" << 0 << QStringLiteral("Hvězdárna Valašské Meziříčí") << "001";
    QTest::newRow("blanks after the hyphen, from Edit1")
        << "1" << 19 << QStringLiteral("Trnkal S. -   Zlín") << "020";
    QTest::newRow("trailing blank, from both fields")
        << "21" << 150 << QStringLiteral("Slunečná hvězdárna Kopřivnice ") << "151";
    QTest::newRow("blanks after the hyphen, by the button")
        << "b" << 72 << QStringLiteral("Hlavsík O. -   Rakovník") << "073";
    QTest::newRow("by the button, then Edit1")
        << "b1" << 6 << QStringLiteral("Šmardová L. -  Jihlava") << "007";
    QTest::newRow("Edit2, then the button")
        << "2b" << 41 << QStringLiteral("Šmátralová Z. -  Liberec") << "042";
}

void TestPicker::choiceFillsAndCloses() {
    QFETCH(QString, steps);
    QFETCH(int, item);
    QFETCH(QString, label);
    QFETCH(QString, code);
    open(steps);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->isEnabled(), !steps.contains(u'1'));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->isEnabled(), !steps.contains(u'2'));
    QCOMPARE(tag(), steps.contains(u'b') ? 1 : 0);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(),
             steps.contains(u'b') ? QStringLiteral("Z") : QStringLiteral("?"));

    clickItem(item);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), label);
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), code);
    QCOMPARE(form->sheet().header()[ProtocolHeader::StationName], label);
    QCOMPARE(form->sheet().header()[ProtocolHeader::StationNumber], code);
    QCOMPARE(control<StationListBox>(form, "ListBox1")->item(item)->text(),
             code + QStringLiteral("  ") + label);
    verifyClosed();
}

void TestPicker::choiceReplacesTypedText() {
    // Reached with the keyboard, the fields take typed text without opening
    // the picker.
    control<QLineEdit>(form, "Edit1")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(control<QLineEdit>(form, "Edit1")));
    QTest::keyClicks(control<QLineEdit>(form, "Edit1"), QStringLiteral("Moje stanice"));
    control<QLineEdit>(form, "Edit2")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(control<QLineEdit>(form, "Edit2")));
    // Puts the caret behind the "000" already in the field, so that typing "99" gives "00099"
    // whatever the caret position was on focusing.
    QTest::keyClick(control<QLineEdit>(form, "Edit2"), Qt::Key_End);
    QTest::keyClicks(control<QLineEdit>(form, "Edit2"), QStringLiteral("99"));
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Moje stanice"));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("00099"));
    QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());

    open(QStringLiteral("2"));
    clickItem(3);
    // Row 3 is entry 4. The label is compared with the table and then with a fixed text, and both
    // typed texts have to be replaced, not extended.
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), form->stations().label(4));
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Zelinná M. - Brno"));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("004"));
    verifyClosed();
}

void TestPicker::keyboardMoveChooses_data() {
    QTest::addColumn<int>("key");
    // The list row expected after the key, starting from row 4: Down gives 5, Up gives 3, and End
    // gives 150, the last of the 151 rows.
    QTest::addColumn<int>("chosen");
    QTest::newRow("Down") << int(Qt::Key_Down) << 5;
    QTest::newRow("Up") << int(Qt::Key_Up) << 3;
    QTest::newRow("End") << int(Qt::Key_End) << 150;
}

void TestPicker::keyboardMoveChooses() {
    QFETCH(int, key);
    QFETCH(int, chosen);
    open(QStringLiteral("2"));
    // The key has to arrive in the list itself, and focus may change only after events are
    // processed, hence the polling check that follows.
    control<StationListBox>(form, "ListBox1")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(control<StationListBox>(form, "ListBox1")));
    // The program's own move of the selection chooses nothing.
    control<StationListBox>(form, "ListBox1")->setCurrentRow(4);
    // If setCurrentRow() chose a station, the panel would be closed by now and the key press below
    // would prove nothing.
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("000"));

    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    // Closing keeps the selected row, so it can still be read. For Down, row 5 means entry 6 and
    // code "006".
    QCOMPARE(control<StationListBox>(form, "ListBox1")->currentRow(), chosen);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), form->stations().label(chosen + 1));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(),
             QStringLiteral("%1").arg(chosen + 1, 3, 10, QLatin1Char('0')));
    verifyClosed();
}

void TestPicker::f12SwitchesPickerOff_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The first column holds object names, looked up in the form at run time. The rows vary the
    // focused widget and the modifiers, since F12 has to work with Shift and Ctrl held as well.
    QTest::newRow("grid") << "StringGrid1" << Qt::KeyboardModifiers();
    QTest::newRow("grid, Shift") << "StringGrid1" << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("grid, Ctrl") << "StringGrid1" << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Edit5") << "Edit5" << Qt::KeyboardModifiers();
    QTest::newRow("Edit5, Shift+Ctrl") << "Edit5" << (Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("Edit1, Ctrl") << "Edit1" << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestPicker::f12SwitchesPickerOff() {
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Searched as a plain QWidget because the names cover both the grid and edit fields.
    auto *target = form->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    // A widget may pass its focus on to a child, so focus inside the target is accepted too. The
    // key then goes to whichever widget really holds it.
    QTRY_VERIFY(QApplication::focusWidget() == target ||
                target->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, modifiers);
    QVERIFY(!form->pickerEnabled());

    // Gives Edit1 some text; setText() leaves the caret at the end, here at position 3.
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("abc"));
    for (QLineEdit *station :
         {control<QLineEdit>(form, "Edit1"), control<QLineEdit>(form, "Edit2")}) {
        const QString before = station->text();
        // The caret has to start away from the left edge, or finding it at 0 after the click would
        // prove nothing.
        QCOMPARE(station->cursorPosition(), before.size());
        // A press at the left edge only places the caret there.
        QTest::mouseClick(station, Qt::LeftButton, {}, QPoint(2, station->height() / 2));
        QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());
        QVERIFY(station->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(station));
        QCOMPARE(station->cursorPosition(), 0);
        // Typing shows that the field is in normal use again: "abc" becomes "Xabc", the letter
        // landing where the click put the caret.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        QCOMPARE(station->text(), QStringLiteral("X") + before);

        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseClick(station, button);
            QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());
            QVERIFY(station->isEnabled());
        }
    }
    verifyClosed();
}

void TestPicker::f12WhilePanelOpen() {
    open(QStringLiteral("2"));
    // A disabled widget cannot keep the focus, so it is no longer in Edit2. The test asks who has
    // it now and makes sure it is still within the form.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->window(), static_cast<QWidget *>(form.data()));
    QTest::keyClick(focused, Qt::Key_F12);
    QVERIFY(!form->pickerEnabled());
    // F12 only stops later presses from opening the picker; the panel that is already open stays,
    // and so does the disabled field.
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
    QVERIFY(!control<QLineEdit>(form, "Edit2")->isEnabled());

    clickItem(19);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Trnkal S. -   Zlín"));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("020"));
    verifyClosed();

    // After the choice both fields are pressed again: nothing may open and neither field may be
    // disabled.
    QTest::mouseClick(control<QLineEdit>(form, "Edit1"), Qt::LeftButton);
    QTest::mouseClick(control<QLineEdit>(form, "Edit2"), Qt::LeftButton);
    verifyClosed();
}

void TestPicker::switchedOffStaysOff() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QVERIFY(!form->pickerEnabled());

    // The toggle button does not ask; its panel still chooses.
    open(QStringLiteral("b"));
    // Row 9 is entry 10, hence "010" below.
    clickItem(9);
    QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Doubravský F. - Náchod"));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("010"));
    verifyClosed();

    // A second F12 is no toggle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    // Both fields are tried, since either would open the panel if the second F12 had switched the
    // picker on again.
    QTest::mouseClick(control<QLineEdit>(form, "Edit2"), Qt::LeftButton);
    QTest::mouseClick(control<QLineEdit>(form, "Edit1"), Qt::LeftButton);
    QVERIFY(!form->pickerEnabled());
    verifyClosed();
}

void TestPicker::button2Toggles() {
    control<QPushButton>(form, "Button2")->click();
    QCOMPARE(tag(), 1);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("Z"));
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
    // Unlike a press into a field, the button disables neither of them.
    QVERIFY(control<QLineEdit>(form, "Edit1")->isEnabled());
    QVERIFY(control<QLineEdit>(form, "Edit2")->isEnabled());
    // The button leaves the stacking alone.
    QCOMPARE(atOverlap(), control<QLabel>(form, "StaticText2"));

    control<QPushButton>(form, "Button2")->click();
    verifyClosed();

    // A third click opens again, so the tag runs 1, 0, 1 and closing leaves nothing behind that
    // blocks the next opening.
    control<QPushButton>(form, "Button2")->click();
    QCOMPARE(tag(), 1);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("Z"));
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());
}

void TestPicker::button2LeavesPressedFieldDisabled_data() {
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Edit1") << "Edit1";
    QTest::newRow("Edit2") << "Edit2";
}

void TestPicker::button2LeavesPressedFieldDisabled() {
    QFETCH(QString, pressed);
    QLineEdit *target = field(pressed);
    QLineEdit *other = target == control<QLineEdit>(form, "Edit1")
                           ? control<QLineEdit>(form, "Edit2")
                           : control<QLineEdit>(form, "Edit1");
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(!target->isEnabled());

    // The tag still says closed, so the first click "opens" the open panel.
    control<QPushButton>(form, "Button2")->click();
    QCOMPARE(tag(), 1);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("Z"));
    QVERIFY(control<QFrame>(form, "Panel2")->isVisible());

    // With the tag at 1 this click closes: it resets tag and caption and hides the panel, but does
    // not enable the field that was pressed. So verifyClosed() cannot be used here.
    control<QPushButton>(form, "Button2")->click();
    QCOMPARE(tag(), 0);
    QCOMPARE(control<QPushButton>(form, "Button2")->text(), QStringLiteral("?"));
    QVERIFY(!control<QFrame>(form, "Panel2")->isVisible());
    QVERIFY(!target->isEnabled());
    QVERIFY(other->isEnabled());

    // Only a choice gives the field back.
    control<QPushButton>(form, "Button2")->click();
    // Works only because the click before it opened the panel again; clickItem() needs a visible
    // list.
    clickItem(0);
    verifyClosed();
}

// Creates a full QApplication, which the widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
