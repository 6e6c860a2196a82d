// SPDX-License-Identifier: GPL-3.0-or-later
// The form's arithmetic, kept apart from the widgets: where the window and its
// controls go for a screen, and how each grid cell is painted. These tables
// need no form, so none is started for them.

#include "protocol/gridmodel.h"
#include "sheet/cellstyle.h"
#include "sheet/formlayout.h"

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTest>

// Checks pure layout and painting arithmetic by feeding numbers into computeFormLayout,
// placeWindow, cellStyle and placeCellText and comparing the structures that come back. The tests
// come in pairs: a _data method declares typed columns and named rows, and Qt Test runs the method
// of the same name once per row, which picks the values up with QFETCH. A column's name and type
// must therefore match in both halves. The rows share no state, so their order does not matter.
// The expected values are literal pixels and colours, so a changed constant in the layout code
// shows up as failing rows.
class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutForAScreen_data();
    void layoutForAScreen();
    void windowInsideAvailableArea_data();
    void windowInsideAvailableArea();

    void cellStyleRules_data();
    void cellStyleRules();
    void cellTextPlace_data();
    void cellTextPlace();
};

void TestLayout::layoutForAScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<QRect>("formRect");
    QTest::addColumn<int>("staticText1Left");
    QTest::addColumn<QPoint>("panel1");
    QTest::addColumn<int>("panel3Top");
    // Half of the width left over, cut to a whole pixel: (1920 - 1115) / 2 gives 402. The form
    // starts 2 pixels down and is 10 pixels lower than the screen, so 1080 gives 1070.
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1082 << QRect(402, 2, 1115, 1070) << 146
                                 << QPoint(240, 1287) << 1418;
    // (1366 - 1115) / 2 is 125.5 and becomes 125. The client width is odd here too, and 1081 must
    // still give the 146 that 1082 gives.
    QTest::newRow("odd widths truncate")
        << QSize(1366, 768) << 1081 << QRect(125, 2, 1115, 758) << 146 << QPoint(240, 1287) << 1418;
    // (1024 - 1115) / 2 is -45.5 and becomes -45, because integer division cuts towards zero;
    // rounding down would give -46.
    QTest::newRow("screen narrower than the form")
        << QSize(1024, 768) << 1082 << QRect(-45, 2, 1115, 758) << 146 << QPoint(240, 1287) << 1418;
}

void TestLayout::layoutForAScreen() {
    QFETCH(QSize, screen);
    QFETCH(int, clientWidth);
    QFETCH(QRect, formRect);
    QFETCH(int, staticText1Left);
    QFETCH(QPoint, panel1);
    QFETCH(int, panel3Top);
    const FormLayout l = computeFormLayout(screen, clientWidth);
    QCOMPARE(l.form, formRect);
    QCOMPARE(l.staticText1Left, staticText1Left);
    QCOMPARE(l.grid, QSize(1038, 792));
    QCOMPARE(l.panel1, panel1);
    QCOMPARE(l.panel3Top, panel3Top);
    QCOMPARE(l.contentHeight, panel3Top + 1);
}

// The frame is 1115 plus its side margins, centred in the available area, and the client is the
// frame less its margins. For 1366 x 768: 1115 + 1 + 1 = 1117, left (1366 - 1117) / 2 = 124,
// client left 124 + 1 = 125, client top 2 + 20 = 22, client height 758 - 20 - 5 = 733.
void TestLayout::windowInsideAvailableArea_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("frameRect");
    QTest::addColumn<QRect>("clientRect");
    // Without a frame (no window manager) the designed arithmetic.
    QTest::newRow("1920 x 1080, no frame")
        << QRect(0, 0, 1920, 1080) << QMargins() << QRect(402, 2, 1115, 1070)
        << QRect(402, 2, 1115, 1070);
    // The title bar lies inside the designed top and height.
    QTest::newRow("1366 x 768, title bar 20")
        << QRect(0, 0, 1366, 768) << QMargins(1, 20, 1, 5) << QRect(124, 2, 1117, 758)
        << QRect(125, 22, 1115, 733);
    // A panel of 30 pixels at the top and a task bar of 40 at the bottom.
    QTest::newRow("panels above and below")
        << QRect(0, 30, 1920, 1010) << QMargins(4, 24, 4, 4) << QRect(398, 32, 1123, 1000)
        << QRect(402, 56, 1115, 972);
    // A side panel: the window is centred in what is left of the screen.
    QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << QMargins(1, 20, 1, 5)
                                       << QRect(433, 2, 1117, 1070) << QRect(434, 22, 1115, 1045);
    // Narrower than the form: the frame still fits, the content scrolls.
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QMargins(1, 20, 1, 5)
                                << QRect(0, 2, 1024, 758) << QRect(1, 22, 1022, 733);
}

void TestLayout::windowInsideAvailableArea() {
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, frameRect);
    QFETCH(QRect, clientRect);
    const WindowPlacement p = placeWindow(available, 1115, frame);
    QCOMPARE(p.frame, frameRect);
    QCOMPARE(p.client, clientRect);
    // Holds for the narrow screen as well, where the frame is cut to 1024 instead of getting a
    // negative left edge.
    QVERIFY(available.contains(p.frame));
}

// Day n stands in grid row n + 1, under two caption rows. With 28 days, row 29 is the last real
// day and row 30 the first one the month lacks.
void TestLayout::cellStyleRules_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("days");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("raised");
    const QColor silver(192, 192, 192), white(255, 255, 255), marked(220, 200, 200);
    QTest::newRow("caption") << 5 << 0 << false << 31 << silver << true;
    QTest::newRow("second caption") << 16 << 1 << false << 28 << silver << true;
    QTest::newRow("day number") << 0 << 29 << false << 28 << silver << true;
    QTest::newRow("Suma caption") << 0 << 34 << false << 28 << silver << true;
    QTest::newRow("data") << 3 << 10 << false << 31 << white << false;
    QTest::newRow("current, grid focused") << 3 << 10 << true << 31 << marked << false;
    // Row 33 lies past the day rows 2 to 32, so a short month must not mark it, although 33 is
    // greater than 28 + 1.
    QTest::newRow("separator row") << 8 << 33 << false << 28 << white << false;
    QTest::newRow("result row focused") << 16 << 35 << true << 28 << marked << false;
    QTest::newRow("day the month lacks") << 3 << 30 << false << 28 << marked << false;
    QTest::newRow("current in a lacking day") << 3 << 30 << true << 28 << marked << false;
    // The marked fill wins over the silver of column 0, but the cell stays raised: fill and relief
    // are decided separately.
    QTest::newRow("day number the month lacks") << 0 << 32 << false << 30 << marked << true;
    QTest::newRow("last day of a short month") << 3 << 29 << false << 28 << white << false;
}

void TestLayout::cellStyleRules() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, focused);
    QFETCH(int, days);
    QFETCH(QColor, fill);
    QFETCH(bool, raised);
    GridModel grid;
    grid.setDaysInMonth(days);
    const CellStyle s = cellStyle(grid.index(row, column), focused);
    QCOMPARE(s.fill, fill);
    QCOMPARE(s.raised, raised);
}

// The room is the cell less 2 pixels on each side, so 50 x 20 leaves 46 x 16. Text is whole when
// it is no wider and no higher than that: a width of 46 still fits, while 47, or a line height of
// 17, does not.
void TestLayout::cellTextPlace_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<bool>("fromStart"); // else centred
    QTest::addColumn<bool>("whole");

    const QRect day(100, 40, 50, 20), remark(900, 40, 200, 20);
    const QRect dayRoom(102, 42, 46, 16), remarkRoom(902, 42, 196, 16);
    QTest::newRow("figure") << 3 << day << 30 << 16 << dayRoom << false << true;
    QTest::newRow("figure as wide as the room") << 3 << day << 46 << 16 << dayRoom << false << true;
    QTest::newRow("figure wider than the room")
        << 3 << day << 47 << 16 << dayRoom << false << false;
    QTest::newRow("line higher than the room") << 3 << day << 30 << 17 << dayRoom << false << false;
    QTest::newRow("caption row") << 15 << QRect(0, 0, 50, 24) << 42 << 16 << QRect(2, 2, 46, 20)
                                 << false << true;
    QTest::newRow("separator row")
        << 3 << QRect(100, 700, 50, 5) << 10 << 16 << QRect(102, 702, 46, 1) << false << false;
    QTest::newRow("remark") << 16 << remark << 150 << 16 << remarkRoom << false << true;
    QTest::newRow("remark as wide as the room")
        << 16 << remark << 196 << 16 << remarkRoom << false << true;
    // Only the remark column changes its alignment. At 197 against a room of 196 it starts at the
    // left, so that its beginning can be read, while a figure that is too wide stays centred.
    QTest::newRow("remark wider than the room")
        << 16 << remark << 197 << 16 << remarkRoom << true << false;
    QTest::newRow("long remark") << 16 << remark << 1400 << 16 << remarkRoom << true << false;
}

void TestLayout::cellTextPlace() {
    QFETCH(int, column);
    QFETCH(QRect, cell);
    QFETCH(int, textWidth);
    QFETCH(int, lineHeight);
    QFETCH(QRect, room);
    QFETCH(bool, fromStart);
    QFETCH(bool, whole);
    const CellText text = placeCellText(column, cell, textWidth, lineHeight);
    QCOMPARE(text.room, room);
    QCOMPARE(text.alignment, fromStart ? Qt::AlignLeft : Qt::AlignHCenter);
    QCOMPARE(text.whole, whole);
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
