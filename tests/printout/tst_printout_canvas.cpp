// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas that paints the page with a QPainter: the stand-in for the
// page's font, points in pixels, white boxes behind texts, and lines in
// the pen's width.
#include "printout/paintercanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

class TestPainterCanvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontStandIn();
    void pointsToPixels_data();
    void pointsToPixels();
    void painterTextHasWhiteBoxOfItsWidth();
    void painterLinesShareOneWhiteBox();
    void painterLinesUseThePen_data();
    void painterLinesUseThePen();
};

void TestPainterCanvas::fontStandIn() {
    QCOMPARE(PainterCanvas::substituteFamily("MS sans serif"), QStringLiteral("DejaVu Sans"));
    QCOMPARE(PainterCanvas::substituteFamily("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QCOMPARE(PainterCanvas::substituteFamily("Courier"), QStringLiteral("Courier"));

    QImage image(200, 100, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    PainterCanvas canvas(painter, 96);
    canvas.setFontName("MS sans serif");
    canvas.setFontSize(20);
    canvas.textOut(0, 0, "Skvrny");
    // The stand-in is really there, not a fallback the font system picked.
    QCOMPARE(QFontInfo(painter.font()).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(painter.font().pixelSize(), 27);
}

void TestPainterCanvas::pointsToPixels_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");

    QTest::newRow("9 pt at 96") << 9.0 << 96 << 12;
    QTest::newRow("11 pt at 96, 14.67") << 11.0 << 96 << 15;
    QTest::newRow("88 pt at 96, 117.33") << 88.0 << 96 << 117;
    QTest::newRow("160 pt at 96, 213.33") << 160.0 << 96 << 213;
    QTest::newRow("9 pt at 600") << 9.0 << 600 << 75;
    QTest::newRow("20 pt at 600, 166.67") << 20.0 << 600 << 167;
    QTest::newRow("3 pt at 60, 2.5 up") << 3.0 << 60 << 3;
    QTest::newRow("0 pt: one pixel") << 0.0 << 600 << 1;
    QTest::newRow("6.5 pt at 600, 54.17") << 6.5 << 600 << 54;
    QTest::newRow("8.5 pt at 600, 70.83") << 8.5 << 600 << 71;
}

void TestPainterCanvas::pointsToPixels() {
    QFETCH(double, points);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(PainterCanvas::pointsToPixels(points, dpi), pixels);
}

void TestPainterCanvas::painterTextHasWhiteBoxOfItsWidth() {
    QImage image(300, 80, QImage::Format_Grayscale8);
    image.fill(0);
    int width = 0;
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter, 96);
        canvas.setFontName("MS sans serif");
        canvas.setFontColor(Qt::black);
        canvas.setFontSize(20);
        width = canvas.textWidth("Hg");
        QVERIFY(width > 10);
        QVERIFY(canvas.textWidth("HgHg") > width);
        QCOMPARE(canvas.textWidth(""), 0);
        canvas.textOut(10, 10, "Hg");
    }
    // The box starts at the given point and is exactly as wide as the text;
    // nothing left of it or beyond it is touched.
    for (int x = 10; x < 10 + width; ++x)
        QCOMPARE(qGray(image.pixel(x, 10)), 255);
    QCOMPARE(qGray(image.pixel(9, 10)), 0);
    QCOMPARE(qGray(image.pixel(10 + width, 10)), 0);
    QCOMPARE(qGray(image.pixel(10, 9)), 0);
    // The glyphs are black inside the white box.
    int darkest = 255;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 10 + width; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    QCOMPARE(darkest, 0);
}

// Two lines set closer than their height: one white box behind both, and
// the second line's does not wipe out the descenders of the first.
void TestPainterCanvas::painterLinesShareOneWhiteBox() {
    const auto draw = [](const QStringList &lines, QSize *line, int *width, int *lineStep) {
        QImage image(400, 200, QImage::Format_Grayscale8);
        image.fill(0);
        QPainter painter(&image);
        PainterCanvas canvas(painter, 96);
        canvas.setFontName("MS sans serif");
        canvas.setFontColor(Qt::black);
        canvas.setFontSize(30);
        *line = canvas.textSize(lines.first());
        *width = 0;
        for (const QString &text : lines)
            *width = std::max(*width, canvas.textWidth(text));
        *lineStep = line->height() - 4;
        if (lines.size() == 1)
            canvas.textOut(10, 10, lines.first());
        else
            canvas.textLinesOut(10, 10, *lineStep, lines);
        return image;
    };
    QSize line;
    int width = 0;
    int lineStep = 0;
    const QImage alone = draw({"gyp"}, &line, &width, &lineStep);
    const QImage both = draw({"gyp", "Hg"}, &line, &width, &lineStep);
    QVERIFY(width >= line.width());
    // The box covers both lines, as wide as the wider.
    QCOMPARE(qGray(both.pixel(10, 10)), 255);
    QCOMPARE(qGray(both.pixel(10 + width - 1, 10 + lineStep + line.height() - 1)), 255);
    QCOMPARE(qGray(both.pixel(10, 10 + lineStep + line.height())), 0);
    QCOMPARE(qGray(both.pixel(9, 10 + lineStep)), 0);
    QCOMPARE(qGray(both.pixel(10 + width, 20)), 0);
    // The rows the lines share hold the descenders of "gyp" as drawn alone.
    int darkest = 255;
    for (int y = 10 + lineStep; y < 10 + line.height(); ++y)
        for (int x = 10; x < 10 + line.width(); ++x) {
            QCOMPARE(both.pixel(x, y), alone.pixel(x, y));
            darkest = std::min(darkest, qGray(alone.pixel(x, y)));
        }
    QVERIFY2(darkest < 128, "the descenders reach into the shared rows");
}

void TestPainterCanvas::painterLinesUseThePen_data() {
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QList<int>>("blackRows"); // at x = 50
    QTest::addColumn<QList<int>>("whiteRows");

    QTest::newRow("width 0, thinnest") << 0 << QList<int>{50} << QList<int>{49, 51};
    QTest::newRow("width 1") << 1 << QList<int>{50} << QList<int>{48, 52};
    QTest::newRow("width 3") << 3 << QList<int>{49, 50, 51} << QList<int>{47, 53};
}

void TestPainterCanvas::painterLinesUseThePen() {
    QFETCH(int, penWidth);
    QFETCH(QList<int>, blackRows);
    QFETCH(QList<int>, whiteRows);

    QImage image(100, 100, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter, 96);
        canvas.setPenWidth(penWidth);
        canvas.setPenColor(Qt::black);
        QCOMPARE(canvas.penWidth(), penWidth);
        canvas.moveTo(20, 50);
        canvas.lineTo(80, 50);
        // The end of a line is where the next one starts.
        canvas.lineTo(80, 90);
    }
    for (int y : blackRows)
        QCOMPARE(qGray(image.pixel(50, y)), 0);
    for (int y : whiteRows)
        QCOMPARE(qGray(image.pixel(50, y)), 255);
    QCOMPARE(qGray(image.pixel(80, 70)), 0);
    QCOMPARE(qGray(image.pixel(10, 50)), 255);
}

// Text cannot be measured or painted without the font database, which needs a
// QGuiApplication: QTEST_MAIN makes one here (this target has no widgets).
QTEST_MAIN(TestPainterCanvas)
#include "tst_printout_canvas.moc"
