// SPDX-License-Identifier: GPL-3.0-or-later
// Wheel steps at the pointer go to the control with the focus, and one in
// the sum row sums.
#include "desktop/desktoptest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class TestDesktopWheel : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void wheelGoesToTheFocusedControl_data();
    void wheelGoesToTheFocusedControl();
    void wheelIntoTheSumRowSums();
};

void TestDesktopWheel::wheelGoesToTheFocusedControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("instrument");
    // How far the form scrolls; -1 where the focus moves on to Edit6, which
    // the form scrolls into view.
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<int>("gridRow");
    // A step towards the user, with the pointer over a control that does not
    // have the focus.
    QTest::newRow("focus in Adresa, pointer over the month") << "Edit3"
                                                             << "ComboBox1"
                                                             << "1"
                                                             << "Refraktor" << 100 << 34;
    QTest::newRow("focus in Adresa, pointer over the instrument") << "Edit3"
                                                                  << "ComboBox2"
                                                                  << "1"
                                                                  << "Refraktor" << 100 << 34;
    QTest::newRow("focus in the grid, pointer over the month") << "grid"
                                                               << "ComboBox1"
                                                               << "1"
                                                               << "Refraktor" << 0 << 6;
    // The control with the focus acts on the step as it always does.
    QTest::newRow("focus in the month, pointer over Adresa") << "ComboBox1"
                                                             << "Edit3"
                                                             << "2"
                                                             << "Refraktor" << -1 << 34;
    QTest::newRow("focus in the instrument, pointer over the grid")
        << "ComboBox2"
        << "grid"
        << "1"
        << "Reflektor - zrcadlový" << 0 << 34;
}

void TestDesktopWheel::wheelGoesToTheFocusedControl() {
    QFETCH(QString, focus);
    QFETCH(QString, pointer);
    QFETCH(QString, month);
    QFETCH(QString, instrument);
    QFETCH(int, scrolled);
    QFETCH(int, gridRow);
    QVERIFY(startForm());
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    const auto widget = [&](const QString &name) -> QWidget * {
        return name == QStringLiteral("grid") ? grid->viewport() : form->findChild<QWidget *>(name);
    };
    if (focus == QStringLiteral("grid")) {
        clickCell(3, 5);
    } else {
        QWidget *w = widget(focus);
        // A combo box is pressed in its text, away from the arrow.
        input->click(w->mapToGlobal(QPoint(20, w->height() / 2)));
        settle();
        QVERIFY(QTest::qWaitFor([&] {
            return QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget());
        }));
    }
    QWidget *focused = QApplication::focusWidget();
    const int scroll = form->scrollArea()->verticalScrollBar()->value();

    QWidget *under = widget(pointer);
    input->wheel(under->mapToGlobal(QPoint(20, std::min(under->height() / 2, 12))), -1);
    settle();
    QTest::qWait(100);
    settle();

    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), month);
    QCOMPARE(form->sheet().daysInMonth(), month == QStringLiteral("2") ? 28 : 31);
    QCOMPARE(grid->cells().text(0, 32),
             month == QStringLiteral("2") ? QString() : QStringLiteral("31"));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), instrument);
    if (scrolled >= 0)
        QCOMPARE(form->scrollArea()->verticalScrollBar()->value() - scroll, scrolled);
    QCOMPARE(grid->currentRow(), gridRow);
    // A combo box that took the step presses Tab as a change does; nothing
    // else moves the focus.
    if (month == QStringLiteral("1") && instrument == QStringLiteral("Refraktor"))
        QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktopWheel::wheelIntoTheSumRowSums() {
    QVERIFY(startForm());
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    clickCell(1, 32);
    typeSlowly(QStringLiteral("8"));
    press(RealInput::Key::Return);
    settle();
    clickCell(3, 32);
    typeSlowly(QStringLiteral("5"));
    press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor() && grid->cells().text(3, 32) == "5"; }));
    const int scroll = form->scrollArea()->verticalScrollBar()->value();
    // Row 33 is the thin separator: two steps reach the "Suma" row.
    input->wheel(grid->viewport()->mapToGlobal(grid->cellRect(8, 30).center()), -2);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return grid->currentRow() == 34; }));
    QCOMPARE(grid->cells().text(3, 34), QStringLiteral("5"));
    QCOMPARE(grid->cells().text(16, 34), QStringLiteral("N=1"));
    QCOMPARE(form->scrollArea()->verticalScrollBar()->value(), scroll);
}

QTEST_MAIN(TestDesktopWheel)
#include "tst_desktop_wheel.moc"
