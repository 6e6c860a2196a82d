// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks and keyboard moves in the grid, and the sums a move into the
// result rows makes.
#include "formtest.h"
#include "sheet/stringgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

class TestGridClicks : public FormTest {
    Q_OBJECT
private Q_SLOTS:
    void clickOnResultRowsSums();
    void clickSemantics();
    void summationErrorIsShown();
    void percentageFollowsHeaderMonth();
};

void TestGridClicks::clickOnResultRowsSums() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    fill(1, 2, QStringLiteral("8"));
    fill(1, 3, QStringLiteral("9"));
    fill(1, 4, QStringLiteral("10"));
    fill(3, 2, QStringLiteral("2"));
    fill(3, 4, QStringLiteral("4"));
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    g->setCurrentCell(5, 20);
    QCOMPARE(cell(3, 34), QString());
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

void TestGridClicks::clickSemantics() {
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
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

    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(g->currentColumn(), 6);
    // A press on the current cell is a click of its own and opens the editor.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->cellRect(6, 12).center());
    QCOMPARE(clicks.count(), 3);
    QVERIFY(g->isEditing());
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

void TestGridClicks::summationErrorIsShown() {
    fill(1, 5, QStringLiteral("8"));
    fill(4, 5, QStringLiteral("1.5"));
    fill(4, 34, QStringLiteral("old"));
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(4, 35);
    QCOMPARE(dialogs->shown,
             QStringList{QStringLiteral("error: '1.5' is not a valid integer value.")});
    QCOMPARE(cell(4, 34), QStringLiteral("old"));
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentRow(), 35);
}

void TestGridClicks::percentageFollowsHeaderMonth() {
    // The header's month decides the percentage even when the day rows were
    // never renumbered for it.
    for (int day = 1; day <= 31; ++day)
        fill(1, day + 1, QStringLiteral("9"));
    control<QComboBox>(form, "ComboBox1")->setEditText(QStringLiteral("2"));
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(2, 35);
    QCOMPARE(form->sheet().daysInMonth(), 31);
    QCOMPARE(cell(16, 34), QStringLiteral("N=31"));
    QCOMPARE(cell(16, 35), QStringLiteral("110,7%"));
}

QTEST_MAIN(TestGridClicks)
#include "tst_form_clicks.moc"
