// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the grid with real keys: a readable cell editor, refused
// characters, control keys and shortcuts in a number cell, the typing
// rules, the arrow keys, and a typo marked with its rule.
#include "desktop/desktoptest.h"

#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace {

// Compared whole with what the box showed, so the two blanks after the exclamation marks count as
// well.
const QString NotANumber = QStringLiteral("Nepovolený znak !!!!!  Jen čísla.");

// Counts pixel by pixel in the image's own coordinates. An empty image gives 0, so a check that
// asks for more than some number fails on it instead of passing unnoticed.
int countPixels(const QImage &image, const std::function<bool(QColor)> &test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

} // namespace

class TestDesktopTyping : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void cellEditorIsReadable_data();
    void cellEditorIsReadable();
    void refusedCharacterKeepsTheEditor_data();
    void refusedCharacterKeepsTheEditor();
    void controlKeysInANumberCell_data();
    void controlKeysInANumberCell();
    void typingRules_data();
    void typingRules();
    void arrowKeysMoveOneColumn_data();
    void arrowKeysMoveOneColumn();
    void typoMarkedOnScreenWithItsTooltip();
};

// Column and row name the cell that is clicked first. With openedByTab the editor examined is the
// one to its right: the last row clicks column 4 and looks at column 5.
void TestDesktopTyping::cellEditorIsReadable_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("openedByTab");
    QTest::addColumn<QString>("typed");
    QTest::newRow("r, day 1") << 5 << 2 << false << "8";
    QTest::newRow("remark, day 2") << 16 << 3 << false << "8";
    QTest::newRow("Suma") << 3 << 34 << false << "8";
    QTest::newRow("Prům.") << 14 << 35 << false << "8";
    QTest::newRow("the next cell after Tab") << 4 << 2 << true << "8";
}

// Judges the editor by its pixels on the screen, first with the digit just typed and then with it
// selected, because the right text in the widget does not prove that it can be seen.
void TestDesktopTyping::cellEditorIsReadable() {
    // QFETCH finds a value by name and type, so these must match the addColumn calls of the data
    // slot.
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, openedByTab);
    QFETCH(QString, typed);
    QVERIFY(startForm());
    clickCell(column, row);
    typeSlowly(typed);
    settle();
    if (openedByTab) {
        press(RealInput::Key::Tab);
        settle();
        // Both conditions are needed: the selection has to reach the next column and an editor has
        // to be open there before the digit is typed again. Otherwise the keys could go to the
        // cell just left.
        QVERIFY(QTest::qWaitFor([&] {
            return control<StringGrid>(form, "StringGrid1")->currentColumn() == column + 1 &&
                   cellEditor();
        }));
        typeSlowly(typed);
        settle();
    }
    // The waits below run the event loop, which may delete the editor. QPointer then turns null
    // and the check fails, where a plain pointer would dangle.
    const QPointer<QLineEdit> editor = cellEditor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitFor([&] { return editor && editor->hasFocus(); }));
    QCOMPARE(editor->text(), typed);
    QTest::qWait(50);

    // The area is in global coordinates, as it is cut out of the screen, and it is used again for
    // the picture with the selection.
    const QRect area(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    const QImage typing = screenArea(area);
    // Both limits leave room for smoothed glyph edges: white means above 245 in all three
    // channels, dark means a lightness below 90 of 255. Shades in between count as neither.
    const auto white = [](QColor c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; };
    const auto dark = [](QColor c) { return c.lightness() < 90; };
    // Dark digits on white, as in the cell.
    QVERIFY2(countPixels(typing, white) > typing.width() * typing.height() / 2,
             "the editor's background is not white");
    // Ink is bounded on both sides. In a picture of 60 by 20 pixels, 1200 in all, more than 600
    // must be white and the dark ones must number from 6 to 299: too few means no digit, too many
    // a dark background.
    const int ink = countPixels(typing, dark);
    QVERIFY2(ink > 5, "nothing dark is drawn: the digit cannot be seen");
    QVERIFY2(ink < typing.width() * typing.height() / 4, "the editor is mostly dark");

    // Selected, the digit stands in the highlight in a contrasting colour.
    press(RealInput::Key::End);
    // Shift+Home from the end selects the whole text and leaves the caret at its start.
    press(RealInput::Key::Home, Qt::ShiftModifier);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return editor->selectedText() == typed; }));
    QTest::qWait(50);
    const QImage selected = screenArea(area);
    const QColor highlight = editor->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = editor->palette().color(QPalette::Active, QPalette::HighlightedText);
    // The palette's own two colours must differ clearly first; the pixel counts below then show
    // that they were really painted.
    QVERIFY(std::abs(highlight.lightness() - highlighted.lightness()) > 100);
    QVERIFY(countPixels(selected, [&](QColor c) { return c == highlight; }) > 20);
    // White is left out of the first count, because plain background outside the selection also
    // contrasts with a dark highlight. If the palette's highlighted text is itself white, the
    // second count finds it.
    QVERIFY(countPixels(selected,
                        [&](QColor c) {
                            return std::abs(c.lightness() - highlight.lightness()) > 100 &&
                                   !white(c);
                        }) +
                countPixels(selected, [&](QColor c) { return c == highlighted; }) >
            0);
}

// The second row shows why the caret matters: in "13" with the caret at 0, "a" is refused and "2"
// goes in front, giving "213". A caret moved to the end would give "132", and a text left selected
// would give "2".
void TestDesktopTyping::refusedCharacterKeepsTheEditor_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("caretHome");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("result");
    QTest::newRow("1 a 2") << "1" << false << "a"
                           << "2"
                           << "12";
    QTest::newRow("the caret stays where it was") << "13" << true << "a"
                                                  << "2"
                                                  << "213";
    QTest::newRow("comma, then the point") << "1" << false << ","
                                           << ".5"
                                           << "1.5";
}

void TestDesktopTyping::refusedCharacterKeepsTheEditor() {
    QFETCH(QString, before);
    QFETCH(bool, caretHome);
    QFETCH(QString, refused);
    QFETCH(QString, after);
    QFETCH(QString, result);
    QVERIFY(startForm());
    clickCell(5, 3);
    typeSlowly(before);
    if (caretHome) {
        press(RealInput::Key::Home);
        settle();
    }
    // The editor may be closed and deleted by what follows.
    const QPointer<QLineEdit> editor = cellEditor();
    QVERIFY(editor);
    // Read before the refused key, so that it can be compared once the box has closed.
    const int caret = editor->cursorPosition();

    typeSlowly(refused);
    settle();
    QCOMPARE(boxes->seen, QStringList{NotANumber});
    // Back from the box: the same editor, its text and caret as they were,
    // and the keyboard focus in it.
    QVERIFY2(
        QTest::qWaitFor([&] { return form->isActiveWindow() && editor && editor->hasFocus(); }),
        "the cell's editor did not come back with the focus");
    QCOMPARE(cellEditor(), editor.data());
    QCOMPARE(editor->text(), before);
    QCOMPARE(editor->cursorPosition(), caret);

    typeSlowly(after);
    // Return ends the editing; the cell's text is read only after the editor has gone.
    press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(5, 3), result);
    // Still a single box: neither the accepted characters nor Return brought up another.
    QCOMPARE(boxes->seen, QStringList{NotANumber});
}

// Control keys and shortcuts in a number cell bring up no box and do their
// usual work; Escape puts back what the cell held before the editing.
void TestDesktopTyping::controlKeysInANumberCell_data() {
    // Either the word Escape or letters that are each pressed with Ctrl, in order. The cell starts
    // with "7" and typing "12" replaces it, so Ctrl+V at the end of the text gives "1299", while
    // Escape brings "7" back.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Escape") << "Escape"
                            << "7"
                            << "99";
    QTest::newRow("Ctrl+A, Ctrl+C") << "ac"
                                    << "12"
                                    << "12";
    QTest::newRow("Ctrl+A, Ctrl+X") << "ax"
                                    << ""
                                    << "12";
    QTest::newRow("Ctrl+V") << "v"
                            << "1299"
                            << "99";
}

void TestDesktopTyping::controlKeysInANumberCell() {
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    QFETCH(QString, clipboard);
    // A known content, so that the rows that copy nothing can show that the clipboard was left
    // alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QVERIFY(startForm());
    // Written straight into the grid's cells before any editing, which gives Escape a value to
    // return to.
    control<StringGrid>(form, "StringGrid1")->cells().setText(5, 3, QStringLiteral("7"));
    clickCell(5, 3);
    typeSlowly(QStringLiteral("12"));
    QVERIFY(cellEditor());
    if (keys == QStringLiteral("Escape")) {
        press(RealInput::Key::Escape);
    } else {
        for (const QChar k : keys)
            pressChord(k, Qt::ControlModifier);
    }
    settle();
    // Escape may have closed the editor already; Return is pressed only where one is still open to
    // be committed.
    if (cellEditor())
        press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(5, 3), cell);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(boxes->seen.isEmpty());
    QVERIFY(form->isActiveWindow());
}

// "remark" and "number" stand for grid columns; other names are those of the header's line edits.
// One message is expected per refused character: in "1x -+2" the x, the blank, the minus and the
// plus are refused, which makes four boxes and leaves "12".
void TestDesktopTyping::typingRules_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");
    const QString comma = QStringLiteral("Nepovolený znak  čárka");
    const QString semicolon = QStringLiteral("Nepovolený znak  středník");
    QTest::newRow("the remark takes anything") << "remark"
                                               << "Ab, ;.-+"
                                               << "Ab, ;.-+" << QStringList();
    QTest::newRow("a number column refuses letters, blanks and signs")
        << "number"
        << "1x -+2"
        << "12" << QStringList(4, NotANumber);
    QTest::newRow("address with a comma") << "Edit3"
                                          << "Nam, 12"
                                          << "Nam 12" << QStringList{comma};
    QTest::newRow("contact with a semicolon") << "Edit4"
                                              << "a@b.cz;"
                                              << "a@b.cz" << QStringList{semicolon};
    QTest::newRow("other header fields refuse nothing") << "Edit10"
                                                        << ",;"
                                                        << "Projekcí na,;" << QStringList();
}

void TestDesktopTyping::typingRules() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    QVERIFY(startForm());
    QString shown;
    if (field == QStringLiteral("remark") || field == QStringLiteral("number")) {
        const int column = field == QStringLiteral("remark") ? 16 : 7;
        clickCell(column, 4);
        typeSlowly(typed);
        press(RealInput::Key::Return);
        settle();
        QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
        shown = control<StringGrid>(form, "StringGrid1")->cells().text(column, 4);
    } else {
        auto *edit = form->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        input->click(centreOf(edit));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        // A click can put the caret anywhere in a field that already holds text, as Edit10 does,
        // so the typing is moved to the end.
        press(RealInput::Key::End);
        typeSlowly(typed);
        shown = edit->text();
    }
    QCOMPARE(shown, result);
    QCOMPARE(boxes->seen, messages);
}

// Columns 1 and 16 are the edges, where an arrow pointing outwards changes nothing. Right also
// stays in column 1 while that cell is being edited.
void TestDesktopTyping::arrowKeysMoveOneColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("expected");
    QTest::newRow("editing in 5, Right") << 5 << true << true << 6;
    QTest::newRow("editing in 5, Left") << 5 << true << false << 4;
    QTest::newRow("not editing in 5, Right") << 5 << false << true << 6;
    QTest::newRow("not editing in 5, Left") << 5 << false << false << 4;
    QTest::newRow("editing in 1, Right") << 1 << true << true << 1;
    QTest::newRow("not editing in 1, Left") << 1 << false << false << 1;
    QTest::newRow("not editing in 16, Right") << 16 << false << true << 16;
}

void TestDesktopTyping::arrowKeysMoveOneColumn() {
    QFETCH(int, column);
    QFETCH(bool, editing);
    QFETCH(bool, right);
    QFETCH(int, expected);
    QVERIFY(startForm());
    clickCell(column, 5);
    // Typing opens the editor, so the arrow key reaches it; without this the arrow goes to a grid
    // that is only selected.
    if (editing) {
        typeSlowly(QStringLiteral("7"));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return cellEditor() != nullptr; }));
    }
    press(right ? RealInput::Key::Right : RealInput::Key::Left);
    settle();
    // A second, unwanted move cannot be waited for by a condition, so a fixed pause gives it time
    // to show: Right from 5 must end in 6, not 7.
    QTest::qWait(50);
    settle();
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentColumn(), expected);
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentRow(), 5);
    QVERIFY(boxes->seen.isEmpty());
}

// A typo typed with real keys shows in the warning's colour on the screen,
// and the pointer resting on it brings up the rule with the expected value;
// the typo fixed, both go.
void TestDesktopTyping::typoMarkedOnScreenWithItsTooltip() {
    QVERIFY(startForm());
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    const int row = 6;
    for (const auto &[column, text] : {std::pair{3, "3"}, std::pair{4, "14"}, std::pair{5, "45"}}) {
        clickCell(column, row);
        typeSlowly(QString::fromLatin1(text));
        press(RealInput::Key::Return);
        settle();
        QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
    }
    clickCell(1, row + 2);
    const QRect cell(grid->viewport()->mapToGlobal(grid->cellRect(5, row).topLeft()),
                     grid->cellRect(5, row).size());
    const auto warned = [](QColor c) { return c == CellColours::Warning; };
    QVERIFY(QTest::qWaitFor(
        [&] { return countPixels(screenArea(cell), warned) > cell.width() * cell.height() / 2; }));

    input->moveTo(cell.center());
    settle();
    const QString rule = QStringLiteral("r má být 10·g + f = 44");
    QVERIFY(
        QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == rule; }, 5000));

    clickCell(5, row);
    typeSlowly(QStringLiteral("44"));
    press(RealInput::Key::Return);
    settle();
    clickCell(1, row + 2);
    QVERIFY(QTest::qWaitFor([&] { return countPixels(screenArea(cell), warned) == 0; }));
    input->moveTo(cell.center() + QPoint(0, 40));
    settle();
    input->moveTo(cell.center());
    settle();
    QTest::qWait(1500);
    QVERIFY(!QToolTip::isVisible() || QToolTip::text() != rule);
    QVERIFY(boxes->seen.isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the declaration.
QTEST_MAIN(TestDesktopTyping)
#include "tst_desktop_typing.moc"
