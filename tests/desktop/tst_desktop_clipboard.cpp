// SPDX-License-Identifier: GPL-3.0-or-later
// The grid and the X server's clipboard with real keys: a spreadsheet's block
// pasted with Ctrl+V, refused whole with its box, a block selected with
// Shift and the arrows copied with Ctrl+C, cleared with Delete, and each
// taken back with Ctrl+Z.
#include "desktop/desktoptest.h"

#include <QClipboard>
#include <QTest>

class TestDesktopClipboard : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void pasteAndTakeBack_data();
    void pasteAndTakeBack();
    void copyAndClearABlock();

private:
    QString cell(int column, int row) const {
        return control<StringGrid>(form, "StringGrid1")->cells().text(column, row);
    }
};

void TestDesktopClipboard::pasteAndTakeBack_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted"); // the cells (5, 4) and (6, 5) afterwards
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("a block") << "12\t5\r\n8\t3\r\n"
                             << "12 3" << QStringList{};
    QTest::newRow("a refused cell")
        << "12\t5\n8\t3a\n"
        << "7 "
        << QStringList{QStringLiteral("Nelze vložit: den 4, sloupec „gc“: nepovolený znak "
                                      "„a“, jen čísla a tečka. Nic nebylo vloženo.")};
}

void TestDesktopClipboard::pasteAndTakeBack() {
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);
    QFETCH(QStringList, shown);
    QVERIFY(startForm());
    control<StringGrid>(form, "StringGrid1")->cells().setText(5, 4, QStringLiteral("7"));
    QGuiApplication::clipboard()->setText(clipboard);
    clickCell(5, 4);
    pressChord(u'v', Qt::ControlModifier);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
    QCOMPARE(cell(5, 4) + u' ' + cell(6, 5), pasted);
    QCOMPARE(boxes->seen, shown);
    QVERIFY(!cellEditor());
    pressChord(u'z', Qt::ControlModifier);
    settle();
    QCOMPARE(cell(5, 4) + u' ' + cell(6, 5), QStringLiteral("7 "));
}

void TestDesktopClipboard::copyAndClearABlock() {
    QVERIFY(startForm());
    GridModel &cells = control<StringGrid>(form, "StringGrid1")->cells();
    cells.setText(3, 6, QStringLiteral("4"));
    cells.setText(4, 6, QStringLiteral("9"));
    cells.setText(4, 7, QStringLiteral("40"));
    clickCell(3, 6);
    press(RealInput::Key::Right, Qt::ShiftModifier);
    press(RealInput::Key::Down, Qt::ShiftModifier);
    settle();
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->selectedBlock(), QRect(3, 6, 2, 2));
    pressChord(u'c', Qt::ControlModifier);
    settle();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4\t9\n\t40\n"));
    press(RealInput::Key::Delete);
    settle();
    QCOMPARE(cell(3, 6) + cell(4, 6) + cell(4, 7), QString());
    QVERIFY(!cellEditor());
    pressChord(u'z', Qt::ControlModifier);
    settle();
    QCOMPARE(cell(3, 6) + u' ' + cell(4, 6) + u' ' + cell(4, 7), QStringLiteral("4 9 40"));
    QVERIFY(boxes->seen.isEmpty());
}

QTEST_MAIN(TestDesktopClipboard)
#include "tst_desktop_clipboard.moc"
