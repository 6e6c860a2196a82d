// SPDX-License-Identifier: GPL-3.0-or-later
// What the grid paints: the cells' colours, a font that fits the rows, and
// each cell's text whole or, when it is wider than the cell, cut and
// offered as a tooltip.
#include "formtest.h"
#include "sheet/cellstyle.h"
#include "sheet/stringgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

namespace {

// The box of the letters inside an area of a picture filled with the colour:
// every pixel clearly darker than the fill.
QRect inkBox(const QImage &image, const QRect &area, const QColor &fill) {
    const int darker = qGray(fill.rgb()) - 60;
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
    const QPoint margin(20, 20);
    QImage image(room + QSize(40, 40), QImage::Format_RGB32);
    image.fill(fill);
    {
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
    return inkIn(text, font, QSize(metrics.horizontalAdvance(text) + 20, metrics.height() + 20),
                 Qt::AlignLeft, fill);
}

// The grid's picture of a cell's text, relative to the cell's text room.
QRect cellInk(const StringGrid &grid, int column, int row, const QColor &fill) {
    const QImage shot = grid.viewport()->grab().toImage();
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

class TestCellPaint : public FormTest {
    Q_OBJECT
private Q_SLOTS:
    void paintedColours();
    void gridFontFitsTheRows();
    void cellTextShowsWhole_data();
    void cellTextShowsWhole();
    void textWiderThanItsCell_data();
    void textWiderThanItsCell();
    void observersFrameAsTheStyleDrawsIt();
};

void TestCellPaint::paintedColours() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    chooseMonth(2);
    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    g->setFocus();
    g->setCurrentCell(5, 10);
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
    g->selectionModel()->select(QItemSelection(g->model()->index(12, 3), g->model()->index(14, 6)),
                                QItemSelectionModel::Select);
    QCOMPARE(cellColour(4, 13), QColor(255, 255, 255));
}

// The rows keep their designed heights, and the grid's font is the largest up
// to the designed 16 pixels whose whole line, accents and tails included,
// fits the text's room in a day row.
void TestCellPaint::gridFontFitsTheRows() {
    const StringGrid *g = control<StringGrid>(form, "StringGrid1");
    for (int row = 0; row < GridModel::RowCount; ++row)
        QCOMPARE(g->rowHeightPx(row), row < 2 ? 24 : row == GridModel::SeparatorRow ? 5 : 20);
    const QFont font = g->font();
    QVERIFY(font.pixelSize() <= 16);
    QVERIFY(QFontMetrics(font).height() <= 20 - 2 * CellTextInset);
    if (font.pixelSize() < 16) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        QVERIFY(QFontMetrics(larger).height() > 20 - 2 * CellTextInset);
    }
}

void TestCellPaint::cellTextShowsWhole_data() {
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
void TestCellPaint::cellTextShowsWhole() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    fill(column, row, text);
    const StringGrid &g = *control<StringGrid>(form, "StringGrid1");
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
    QVERIFY2(qAbs(ink.left() - (room.width() - 1 - ink.right())) <= 2, qPrintable(where));
}

void TestCellPaint::textWiderThanItsCell_data() {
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
    QTest::newRow("figure too wide") << 3 << 7 << "1234567" << true;
    QTest::newRow("figure") << 3 << 7 << "1234" << false;
}

// A remark wider than its cell shows its start from the cell's left edge,
// other texts stay centred; whatever is cut is offered whole as the cell's
// tooltip, and a cell that shows all of its text offers none.
void TestCellPaint::textWiderThanItsCell() {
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
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint centre = g.cellRect(column, row).center();
    QHelpEvent help(QEvent::ToolTip, centre, g.viewport()->mapToGlobal(centre));
    QApplication::sendEvent(g.viewport(), &help);
    if (cut) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
}

// The observers' box draws its frame from the style's own picture, read
// without Qt's image plugins: pixel for pixel what the style itself draws,
// title, labels and fields included.
void TestCellPaint::observersFrameAsTheStyleDrawsIt() {
    // Fusion is the style whose frame is a picture; the test means nothing
    // under another.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QGroupBox *box = control<QGroupBox>(form, "GroupBox1");
    const QImage ours = box->grab().toImage();
    box->setStyle(QApplication::style());
    const QImage styles = box->grab().toImage();
    QCOMPARE(ours.size(), QSize(937, 145));
    QCOMPARE(ours, styles);
    // The frame is there at all: its edge, a pixel in, darker than the
    // box's fill.
    QVERIFY(qGray(ours.pixel(1, ours.height() / 2)) <
            qGray(ours.pixel(10, ours.height() / 2)) - 10);
}

QTEST_MAIN(TestCellPaint)
#include "tst_form_paint.moc"
