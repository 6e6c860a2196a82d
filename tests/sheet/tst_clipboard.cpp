// SPDX-License-Identifier: GPL-3.0-or-later
// The grid and the clipboard as in a spreadsheet, through the form's keys:
// a block pasted from a selected cell whole or not at all, a selected block
// copied, cut and cleared, each edit one step that Ctrl+Z takes back, and the
// draft following a paste as it follows typing.
#include "common/formstate.h"
#include "sheet/cellblock.h"
#include "unsavedtest.h"

#include <QClipboard>
#include <QImage>
#include <QPushButton>

namespace {

constexpr int DayRow(int day) {
    return GridModel::FirstDayRow + day - 1;
}

const QString NothingPasted = QStringLiteral(" Nic nebylo vloženo.");

// The clipboard's text with its rows ended by "\n": Windows' spreadsheets
// write "\r\n", and so does the form there.
QString copiedText() {
    QString text = QGuiApplication::clipboard()->text();
#ifdef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

} // namespace

class TestClipboard : public UnsavedTest {
    Q_OBJECT
private Q_SLOTS:
    void paste_data();
    void paste();
    void copySelectedBlock_data();
    void copySelectedBlock();
    void blockDraggedWithTheMouse();
    void clearSelectedBlock_data();
    void clearSelectedBlock();
    void typedCellsAreStepsAndTheEditorUndoesItsOwn();
    void pasteIntoAnOpenEditor_data();
    void pasteIntoAnOpenEditor();
    void draftFollowsAPaste();
    void reopenedProtocolForgetsTheSteps();
    void selectedBlockIsFramed();

private:
    // The form of the test, gone before its data folder.
    std::unique_ptr<FormFixture> startClipboardForm() {
        std::unique_ptr<FormFixture> fx = startForm();
        if (fx)
            m_grid = control<StringGrid>(fx->form, "StringGrid1");
        return fx;
    }
    StringGrid *grid() const { return m_grid; }
    static void keys(const QList<QKeyCombination> &pressed) {
        for (const QKeyCombination k : pressed)
            key(k.key(), k.keyboardModifiers());
    }
    StringGrid *m_grid = nullptr;
};

void TestClipboard::paste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("days");   // the month's length
    QTest::addColumn<int>("column"); // where the paste starts
    QTest::addColumn<int>("row");
    QTest::addColumn<CellBlock>("cells"); // what lands there, when it does
    QTest::addColumn<QString>("refusal");
    const CellBlock none;
    QTest::newRow("one value") << "12" << 31 << 3 << DayRow(5) << CellBlock{{"12"}} << QString();
    QTest::newRow("a block") << "1\t2\t\n3\t4\t5\n"
                             << 31 << 4 << DayRow(2) << CellBlock{{"1", "2", ""}, {"3", "4", "5"}}
                             << QString();
    QTest::newRow("a block with CR LF")
        << "8\t30\r\n9\t15.5\r\n"
        << 31 << 1 << DayRow(1) << CellBlock{{"8", "30"}, {"9", "15.5"}} << QString();
    QTest::newRow("the remark takes anything typing does")
        << "3\tmraky; opar, 5 °C\n"
        << 31 << 15 << DayRow(4) << CellBlock{{"3", "mraky; opar, 5 °C"}} << QString();
    QTest::newRow("up to the month's last day and the last column")
        << "1\ta\n2\tb" << 28 << 15 << DayRow(27) << CellBlock{{"1", "a"}, {"2", "b"}} << QString();
    QTest::newRow("a letter in a number column")
        << "1\t2\n3\tx1\n"
        << 31 << 3 << DayRow(5) << none
        << QStringLiteral("Nelze vložit: den 6, sloupec „f“: nepovolený znak „x“, jen čísla a "
                          "tečka.") +
               NothingPasted;
    QTest::newRow("the decimal comma")
        << "7\n1,5" << 31 << 14 << DayRow(9) << none
        << QStringLiteral("Nelze vložit: den 10, sloupec „Q“: "
                          "nepovolený znak „,“, jen čísla a tečka.") +
               NothingPasted;
    QTest::newRow("a blank after a number")
        << "12 " << 31 << 1 << DayRow(1) << none
        << QStringLiteral("Nelze vložit: den 1, sloupec „U“: nepovolená mezera, jen čísla a "
                          "tečka.") +
               NothingPasted;
    QTest::newRow("the first refused cell is named")
        << "ok\tzvon\x07" << 31 << 15 << DayRow(3) << none
        << QStringLiteral("Nelze vložit: den 3, sloupec „Č.Poz.“: nepovolený znak „o“, jen čísla "
                          "a tečka.") +
               NothingPasted;
    QTest::newRow("a bell in the remark")
        << "zvon\x07" << 31 << 16 << DayRow(3) << none
        << QStringLiteral("Nelze vložit: den 3, sloupec „Poznámka“: řídicí znak \\x07 nelze do "
                          "buňky napsat.") +
               NothingPasted;
    QTest::newRow("a remark of two lines")
        << "\"první\ndruhý\"\n"
        << 31 << 16 << DayRow(8) << none
        << QStringLiteral("Nelze vložit: den 8, sloupec „Poznámka“: buňka nemůže obsahovat konec "
                          "řádku.") +
               NothingPasted;
    QTest::newRow("more rows than days left")
        << "1\n2\n3\n"
        << 28 << 3 << DayRow(27) << none
        << QStringLiteral("Nelze vložit: blok má 3 řádky, ale ode dne 27 do konce měsíce "
                          "zbývají jen 2 dny.") +
               NothingPasted;
    QTest::newRow("more rows than the one day left")
        << "1\n2\n3\n4\n5\n"
        << 30 << 3 << DayRow(30) << none
        << QStringLiteral("Nelze vložit: blok má 5 řádků, ale ode dne 30 do konce měsíce "
                          "zbývá jen 1 den.") +
               NothingPasted;
    QTest::newRow("more columns than the grid")
        << "1\t2\t3\n"
        << 31 << 15 << DayRow(1) << none
        << QStringLiteral("Nelze vložit: blok má 3 sloupce, ale od sloupce „Č.Poz.“ do konce "
                          "tabulky zbývají jen 2 sloupce.") +
               NothingPasted;
    QTest::newRow("into the Suma row")
        << "5" << 31 << 3 << int(GridModel::SumRow) << none
        << QStringLiteral("Nelze vložit do řádku „Suma“: jeho výsledky počítá program. Vyberte "
                          "buňku dne, od níž se má vkládat.");
    QTest::newRow("into a day the month lacks")
        << "5" << 30 << 3 << DayRow(31) << none
        << QStringLiteral("Nelze vložit: měsíc má jen 30 dnů, vyberte buňku dne 1 až 30.");
    QTest::newRow("an empty clipboard")
        << "" << 31 << 3 << DayRow(1) << none
        << QStringLiteral("Schránka neobsahuje žádný text, který by šlo vložit.");
}

// A paste lands whole and selected, or changes nothing and says why; Ctrl+Z
// takes a paste back whole and the redo key does it again. A refused paste
// is no step: Ctrl+Z after it takes back nothing else.
void TestClipboard::paste() {
    QFETCH(QString, clipboard);
    QFETCH(int, days);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(CellBlock, cells);
    QFETCH(QString, refusal);
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    fx->form->sheet().setDaysInMonth(days);
    // What was in the cells before, written as the program writes.
    for (int r = DayRow(1); r <= DayRow(31); ++r)
        fx->cells().setText(3, r, QStringLiteral("7"));
    fx->cells().setText(16, DayRow(4), QStringLiteral("jasno"));
    const SheetContent before = fx->form->sheet().content();
    QGuiApplication::clipboard()->setText(clipboard);
    grid()->setFocus();
    grid()->setCurrentCell(column, row);
    key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!grid()->isEditing());
    if (!refusal.isEmpty()) {
        QCOMPARE(fx->dialogs->shown, QStringList{QStringLiteral("message: ") + refusal});
        QVERIFY(fx->form->sheet().content() == before);
        key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(fx->form->sheet().content() == before);
        return;
    }
    QVERIFY(fx->dialogs->shown.isEmpty());
    const QRect range(column, row, int(cells[0].size()), int(cells.size()));
    QCOMPARE(gridBlock(fx->cells(), range), cells);
    QCOMPARE(grid()->selectedBlock(), range);
    QVERIFY(fx->form->hasUnsavedChanges());
    const SheetContent pasted = fx->form->sheet().content();

    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fx->form->sheet().content() == before);
    QTest::keySequence(grid(), QKeySequence::Redo);
    QVERIFY(fx->form->sheet().content() == pasted);
    QVERIFY(fx->dialogs->shown.isEmpty());
}

void TestClipboard::copySelectedBlock_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<QKeyCombination>>("selecting");
    QTest::addColumn<QRect>("block");
    QTest::addColumn<QString>("clipboard");
    const QKeyCombination right = Qt::ShiftModifier | Qt::Key_Right;
    const QKeyCombination left = Qt::ShiftModifier | Qt::Key_Left;
    const QKeyCombination down = Qt::ShiftModifier | Qt::Key_Down;
    QTest::newRow("one cell") << 3 << DayRow(1) << QList<QKeyCombination>{}
                              << QRect(3, DayRow(1), 1, 1) << "5\n";
    QTest::newRow("two columns, three rows")
        << 3 << DayRow(1) << QList<QKeyCombination>{right, down, down} << QRect(3, DayRow(1), 2, 3)
        << "5\t6\n\t8\n9\t\n";
    QTest::newRow("leftwards") << 4 << DayRow(2) << QList<QKeyCombination>{left, left}
                               << QRect(2, DayRow(2), 3, 1) << "30\t\t8\n";
    QTest::newRow("a remark with a tab, quoted")
        << 15 << DayRow(3) << QList<QKeyCombination>{right} << QRect(15, DayRow(3), 2, 1)
        << "2\t\"mraky\topar\"\n";
    QTest::newRow("down to the sums") << 5 << DayRow(31) << QList<QKeyCombination>{down, down, down}
                                      << QRect(5, DayRow(31), 1, 4) << "1\n\n12\n0,4\n";
}

// Shift with the arrows selects a block the way a spreadsheet does, and the
// arrow-key rules keep moving one column at a time; Ctrl+C copies the block
// as tab-separated rows.
void TestClipboard::copySelectedBlock() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QList<QKeyCombination>, selecting);
    QFETCH(QRect, block);
    QFETCH(QString, clipboard);
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    GridModel &cells = fx->cells();
    cells.setText(3, DayRow(1), QStringLiteral("5"));
    cells.setText(4, DayRow(1), QStringLiteral("6"));
    cells.setText(4, DayRow(2), QStringLiteral("8"));
    cells.setText(2, DayRow(2), QStringLiteral("30"));
    cells.setText(3, DayRow(3), QStringLiteral("9"));
    cells.setText(15, DayRow(3), QStringLiteral("2"));
    cells.setText(16, DayRow(3), QStringLiteral("mraky\topar"));
    cells.setText(5, DayRow(31), QStringLiteral("1"));
    cells.setText(5, GridModel::SumRow, QStringLiteral("12"));
    cells.setText(5, GridModel::AverageRow, QStringLiteral("0,4"));
    grid()->setFocus();
    grid()->setCurrentCell(column, row);
    keys(selecting);
    QCOMPARE(grid()->selectedBlock(), block);
    // The current cell is the corner the keys moved to.
    const int movedRight = int(selecting.count(Qt::ShiftModifier | Qt::Key_Right));
    const int movedLeft = int(selecting.count(Qt::ShiftModifier | Qt::Key_Left));
    QCOMPARE(grid()->currentColumn(), column + movedRight - movedLeft);
    QCOMPARE(grid()->currentRow(), block.bottom());
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copiedText(), clipboard);
    QVERIFY(fx->dialogs->shown.isEmpty());
    QVERIFY(!grid()->isEditing());
}

void TestClipboard::blockDraggedWithTheMouse() {
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    fx->cells().setText(6, DayRow(10), QStringLiteral("4"));
    fx->cells().setText(8, DayRow(11), QStringLiteral("3"));
    QWidget *viewport = grid()->viewport();
    const QPoint from = grid()->cellRect(6, DayRow(10)).center();
    const QPoint to = grid()->cellRect(8, DayRow(11)).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(grid()->selectedBlock(), QRect(6, DayRow(10), 3, 2));
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copiedText(), QStringLiteral("4\t\t\n\t\t3\n"));
}

void TestClipboard::clearSelectedBlock_data() {
    QTest::addColumn<QKeyCombination>("pressed");
    QTest::addColumn<QString>("clipboard"); // afterwards
    QTest::newRow("Delete") << QKeyCombination(Qt::Key_Delete) << "před";
    QTest::newRow("cut") << (Qt::ControlModifier | Qt::Key_X) << "1\t2\n3\t\n\t\n\t\n4\t5\n";
}

// Delete empties the selected cells of the day rows, those of a day the
// month lacks too, and leaves the sums; Ctrl+X copies the block first. One
// Ctrl+Z brings all of it back.
void TestClipboard::clearSelectedBlock() {
    QFETCH(QKeyCombination, pressed);
    QFETCH(QString, clipboard);
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    fx->form->sheet().setDaysInMonth(30);
    GridModel &cells = fx->cells();
    cells.setText(3, DayRow(30), QStringLiteral("1"));
    cells.setText(4, DayRow(30), QStringLiteral("2"));
    cells.setText(3, DayRow(31), QStringLiteral("3"));
    cells.setText(3, GridModel::AverageRow, QStringLiteral("4"));
    cells.setText(4, GridModel::AverageRow, QStringLiteral("5"));
    cells.setText(5, DayRow(30), QStringLiteral("vedle"));
    const SheetContent before = fx->form->sheet().content();
    QGuiApplication::clipboard()->setText(QStringLiteral("před"));
    grid()->setFocus();
    grid()->setCurrentCell(3, DayRow(30));
    keys({Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Down,
          Qt::ShiftModifier | Qt::Key_Down, Qt::ShiftModifier | Qt::Key_Down,
          Qt::ShiftModifier | Qt::Key_Down});
    QCOMPARE(grid()->selectedBlock(), QRect(3, DayRow(30), 2, 5));
    key(pressed.key(), pressed.keyboardModifiers());
    QVERIFY(!grid()->isEditing());
    QCOMPARE(copiedText(), clipboard);
    QCOMPARE(gridBlock(cells, QRect(3, DayRow(30), 3, 2)),
             (CellBlock{{"", "", "vedle"}, {"", "", ""}}));
    QCOMPARE(cells.text(3, GridModel::AverageRow), QStringLiteral("4"));
    QVERIFY(fx->form->hasUnsavedChanges());
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fx->form->sheet().content() == before);
    QVERIFY(fx->dialogs->shown.isEmpty());
}

// Inside an open editor Ctrl+Z is the editor's own; once a cell is typed,
// the grid's Ctrl+Z takes the typing back before the paste under it.
void TestClipboard::typedCellsAreStepsAndTheEditorUndoesItsOwn() {
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
    grid()->setFocus();
    grid()->setCurrentCell(3, DayRow(1));
    key(Qt::Key_V, Qt::ControlModifier);
    grid()->setCurrentCell(4, DayRow(1));
    type(QStringLiteral("9"));
    QVERIFY(grid()->isEditing());
    auto *editor = grid()->findChild<QLineEdit *>(QStringLiteral("StringGrid1Editor"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("9"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(grid()->isEditing());
    QCOMPARE(editor->text(), QStringLiteral("2"));
    QCOMPARE(fx->cell(3, DayRow(1)), QStringLiteral("1"));
    key(Qt::Key_End);
    type(QStringLiteral("8"));
    key(Qt::Key_Return);
    QCOMPARE(fx->cell(4, DayRow(1)), QStringLiteral("28"));

    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fx->cell(4, DayRow(1)), QStringLiteral("2"));
    QCOMPARE(fx->cell(3, DayRow(1)), QStringLiteral("1"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fx->cell(4, DayRow(1)), QString());
    QCOMPARE(fx->cell(3, DayRow(1)), QString());
    QVERIFY(!fx->form->hasUnsavedChanges());
}

void TestClipboard::pasteIntoAnOpenEditor_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("editing"); // afterwards
    QTest::addColumn<CellBlock>("cells");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("one value is the editor's")
        << "99" << true << CellBlock{{"1299", ""}} << QStringList{};
    QTest::newRow("one cell of a spreadsheet, without its line end")
        << "99\r\n"
        << true << CellBlock{{"1299", ""}} << QStringList{};
    QTest::newRow("a block is the grid's") << "5\t6\n"
                                           << false << CellBlock{{"5", "6"}} << QStringList{};
    QTest::newRow("a refused block keeps what was typed")
        << "x\t6\n"
        << false << CellBlock{{"12", ""}}
        << QStringList{QStringLiteral("message: Nelze vložit: den 9, sloupec „g“: nepovolený znak "
                                      "„x“, jen čísla a tečka.") +
                       NothingPasted};
}

// In an open editor Ctrl+V pastes one value into the text being typed; a
// block of several cells cannot go into one line, so the typed text goes
// into its cell and the block is pasted from there, as one more step.
void TestClipboard::pasteIntoAnOpenEditor() {
    QFETCH(QString, clipboard);
    QFETCH(bool, editing);
    QFETCH(CellBlock, cells);
    QFETCH(QStringList, shown);
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    QGuiApplication::clipboard()->setText(clipboard);
    grid()->setFocus();
    grid()->setCurrentCell(3, DayRow(9));
    type(QStringLiteral("12"));
    QVERIFY(grid()->isEditing());
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid()->isEditing(), editing);
    if (editing) {
        // What the editor holds is typed, and the draft has it.
        QCOMPARE(fx->form->sheet().content().rows[DayRow(9) - SheetContent::FirstRow][3],
                 cells[0][0]);
        key(Qt::Key_Return);
    }
    QCOMPARE(gridBlock(fx->cells(), QRect(3, DayRow(9), 2, 1)), cells);
    QCOMPARE(fx->dialogs->shown, shown);
    if (editing || !shown.isEmpty())
        return;
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(gridBlock(fx->cells(), QRect(3, DayRow(9), 2, 1)), (CellBlock{{"12", ""}}));
}

// A paste is written into the draft as typing is, and taking it back takes
// the draft away.
void TestClipboard::draftFollowsAPaste() {
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    const QString folder = fx->dir.path();
    QGuiApplication::clipboard()->setText(QStringLiteral("10\t4\r\n11\t0\r\n"));
    grid()->setFocus();
    grid()->setCurrentCell(1, DayRow(5));
    key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(waitForDraft(folder));
    const Draft draft = parseDraft(readBytes(draftFileOf(folder)));
    QCOMPARE(draft.sheet.rows[DayRow(5) - SheetContent::FirstRow][1], QStringLiteral("10"));
    QCOMPARE(draft.sheet.rows[DayRow(6) - SheetContent::FirstRow][2], QStringLiteral("0"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(waitForDraft(folder, false));
}

// Ctrl+Z after "Oprava" takes nothing of the protocol before into the one
// reopened, even where the reopened cells hold what the paste left.
void TestClipboard::reopenedProtocolForgetsTheSteps() {
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    const QString other = fx->path(QStringLiteral("jiny.csv"));
    QVERIFY(writeBytes(other, readBytes(QStringLiteral(TEST_DATA "/protocols/201902_005.csv"))));
    QGuiApplication::clipboard()->setText(QStringLiteral("7\t45\n"));
    grid()->setFocus();
    grid()->setCurrentCell(1, DayRow(1));
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fx->cell(2, DayRow(1)), QStringLiteral("45"));
    fx->dialogs->choices = {Dialogs::Choice::No};
    fx->dialogs->files = {other};
    control<QPushButton>(fx->form, "Oprava")->click();
    QCOMPARE(fx->form->sheet().field(ProtocolHeader::StationNumber), QStringLiteral("005"));
    const SheetContent reopened = fx->form->sheet().content();
    grid()->setFocus();
    grid()->setCurrentCell(1, DayRow(1));
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fx->form->sheet().content() == reopened);
    QVERIFY(!fx->form->hasUnsavedChanges());
}

// A block of several cells is framed over the grid lines around it; its
// cells keep their colours, and a single current cell has no frame.
void TestClipboard::selectedBlockIsFramed() {
    const std::unique_ptr<FormFixture> fx = startClipboardForm();
    QVERIFY(fx);
    const QColor frame(0, 90, 200);
    const auto linePixel = [&](int column, int row) {
        // The grid line just left of the cell, halfway down.
        const QRect cell = grid()->cellRect(column, row);
        const QImage shot = grid()->viewport()->grab().toImage();
        return shot.pixelColor(cell.left() - 1, cell.center().y());
    };
    grid()->setFocus();
    grid()->setCurrentCell(4, DayRow(3));
    QCOMPARE(linePixel(4, DayRow(3)), QColor(Qt::black));
    keys({Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Down});
    QCOMPARE(linePixel(4, DayRow(3)), frame);
    QCOMPARE(linePixel(4, DayRow(4)), frame);
    // Inside the block the lines stay the grid's.
    QCOMPARE(linePixel(5, DayRow(3)), QColor(Qt::black));
    QCOMPARE(cellColour(*fx->form, 4, DayRow(3)), QColor(255, 255, 255));
    QCOMPARE(cellColour(*fx->form, 5, DayRow(4)), QColor(220, 200, 200));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
