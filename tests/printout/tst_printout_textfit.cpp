// SPDX-License-Identifier: GPL-3.0-or-later
// Texts measured with the real font: each stays in its place on the page,
// and one too large for its place is moved clear of a rule, made smaller
// or cut.
#include "printouttest.h"
#include "recordingcanvas.h"

#include "printout/pageimage.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

// A remark of 200 characters, as an observer who describes the day writes it.
QString longRemark() {
    const QString day = QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené; ");
    return day.repeated(4).left(200);
}

// A month whose figures are as wide as they get: four-digit counts and sums,
// means with a decimal, the observation days' share at 100 %, a long remark
// on every day. The captions are the form's.
void fillWideMonth(GridModel &grid) {
    fillStartTexts(grid);
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        grid.setText(1, row, QStringLiteral("12"));
        grid.setText(2, row, QStringLiteral("45"));
        for (int column = 3; column <= 14; ++column)
            grid.setText(column, row, QStringLiteral("1234"));
        grid.setText(15, row, QStringLiteral("9"));
        grid.setText(GridModel::RemarkColumn, row, longRemark());
    }
    for (int column = 1; column <= 15; ++column) {
        grid.setText(column, GridModel::SumRow, QStringLiteral("9999"));
        grid.setText(column, GridModel::AverageRow, QStringLiteral("1234,5"));
    }
    grid.setText(GridModel::RemarkColumn, GridModel::SumRow, QStringLiteral("N=31"));
    grid.setText(GridModel::RemarkColumn, GridModel::AverageRow, QStringLiteral("100,0%"));
}

// Every header field as long as a long name gets, all nine observers named.
ProtocolHeader longHeader() {
    ProtocolHeader h = sampleHeader();
    const QString name = QStringLiteral("Hvězdárna a planetárium Žďár nad Sázavou, pobočka ");
    for (const ProtocolHeader::Field field :
         {ProtocolHeader::StationName, ProtocolHeader::StationNumber,
          ProtocolHeader::StationAddress, ProtocolHeader::Contact, ProtocolHeader::Instrument,
          ProtocolHeader::Method})
        h[field] = name.repeated(4);
    for (int i = 0; i < 9; ++i)
        h.values[ProtocolHeader::Observer1 + i] =
            QStringLiteral("Nováková-Dvořáčková Jana Marie %1").arg(i + 1);
    return h;
}

// The table's rules in device pixels: the seventeen column rules with the
// right border, and the rules between the bands from the top of the caption
// band to the bottom of the "Prům." band.
QList<int> columnRules(const PageScale &scale) {
    QList<int> rules;
    for (int i = 0; i <= 16; ++i)
        rules << scale.scaleToPage(170 + 230 * i);
    return rules << scale.scaleToPage(4310);
}

QList<int> bandRules(const PageScale &scale) {
    QList<int> rules;
    for (int k = 0; k <= 35; ++k)
        rules << scale.scaleToPage(2000 + 125 * k);
    return rules;
}

// The place between the two rules around a coordinate: the index of the
// rule after it, 0 before the first rule and rules.size() after the last.
qsizetype between(const QList<int> &rules, int coordinate) {
    return std::upper_bound(rules.begin(), rules.end(), coordinate) - rules.begin();
}

QString describe(const RecordingCanvas::DrawnText &drawn) {
    return QStringLiteral("„%1“ (size %2) at %3,%4, %5 × %6")
        .arg(drawn.text)
        .arg(drawn.size)
        .arg(drawn.box.x())
        .arg(drawn.box.y())
        .arg(drawn.box.width())
        .arg(drawn.box.height());
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsStayInTheirPlaces_data();
    void textsStayInTheirPlaces();
    void textTooLargeForItsPlace_data();
    void textTooLargeForItsPlace();
};

void TestTextFit::textsStayInTheirPlaces_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<int>("readableSize"); // scaled: the size a cut remark is drawn in

    // A4 less margins of 10 points at 600 dpi, as renderPagePdf makes it.
    QTest::newRow("sheet, the PDF page") << PageVariant::PrintedSheet << 4792 << 600 << 6;
    QTest::newRow("sheet, a 300-dpi printer") << PageVariant::PrintedSheet << 2397 << 300 << 3;
    QTest::newRow("image, A4 at 600 dpi") << PageVariant::PageImage << 4960 << 96 << 50;
    QTest::newRow("image, A4 at 150 dpi") << PageVariant::PageImage << 1240 << 96 << 12;
}

// With the real font's measures: no text's box crosses a rule of the table
// or the page's edge, none covers another, every figure shows whole, and
// only the remarks are cut.
void TestTextFit::textsStayInTheirPlaces() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, dotsPerInch);
    QFETCH(int, readableSize);

    GridModel grid;
    fillWideMonth(grid);
    const ProtocolHeader header = longHeader();
    RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
    const PageScale scale(pageWidth);
    drawProtocolPage(canvas, scale, variant, {FormHeaderLabels, header, grid});

    const QList<int> columns = columnRules(scale);
    const QList<int> bands = bandRules(scale);
    QList<RecordingCanvas::DrawnText> shown;
    for (const RecordingCanvas::DrawnText &drawn : canvas.texts)
        if (!drawn.text.isEmpty())
            shown << drawn;

    QStringList figures;
    int cutRemarks = 0;
    for (const RecordingCanvas::DrawnText &drawn : shown) {
        const QRect &box = drawn.box;
        const QString where = describe(drawn);
        QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() < pageWidth, qPrintable(where));
        if (box.top() < bands.first()) {
            // A header text: cut where it is too long, never in the table.
            QVERIFY2(box.bottom() < bands.first(), qPrintable(where));
            continue;
        }
        // A rule is one pixel wide: the box lies between two, touching neither.
        const qsizetype column = between(columns, box.left());
        QVERIFY2(column >= 1 && column < columns.size(), qPrintable(where));
        QVERIFY2(box.left() > columns[column - 1] && box.right() < columns[column],
                 qPrintable(where));
        const qsizetype band = between(bands, box.top());
        QVERIFY2(band >= 1 && band < bands.size(), qPrintable(where));
        QVERIFY2(box.bottom() < bands[band], qPrintable(where));
        if (drawn.text.endsWith(u'…')) {
            QVERIFY2(column - 1 == GridModel::RemarkColumn, qPrintable(where));
            QVERIFY2(longRemark().startsWith(drawn.text.chopped(1)), qPrintable(where));
            QCOMPARE(drawn.size, readableSize);
            ++cutRemarks;
        } else {
            figures << drawn.text;
        }
    }
    QCOMPARE(cutRemarks, 31);
    // Every other text of the grid is there, whole.
    QStringList expected;
    for (int row = 0; row < GridModel::RowCount; ++row)
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            if (!grid.text(column, row).isEmpty() && grid.text(column, row) != longRemark())
                expected << grid.text(column, row);
    figures.sort();
    expected.sort();
    QCOMPARE(figures, expected);

    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(
                !shown[i].box.intersects(shown[j].box),
                qPrintable(describe(shown[i]) + QStringLiteral(" covers ") + describe(shown[j])));
}

void TestTextFit::textTooLargeForItsPlace_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // "designed": where the layout puts it, at the standard size; "moved":
    // the standard size, just clear of the rule it would cross; "smaller":
    // the largest size it fits in; "cut": the readable size, cut with "…".
    QTest::addColumn<QString>("fit");

    const PageVariant sheet = PageVariant::PrintedSheet;
    const PageVariant image = PageVariant::PageImage;
    QTest::newRow("sheet, a count") << sheet << 3 << 10 << "123"
                                    << "designed";
    QTest::newRow("sheet, a short remark") << sheet << 16 << 10 << "opar"
                                           << "designed";
    QTest::newRow("sheet, a narrow share") << sheet << 16 << 35 << "5%"
                                           << "designed";
    QTest::newRow("sheet, the days' count over the rule") << sheet << 16 << 34 << "N=31"
                                                          << "moved";
    QTest::newRow("sheet, the days' share over the rule") << sheet << 16 << 35 << "26,7%"
                                                          << "moved";
    QTest::newRow("sheet, a mean over the rule") << sheet << 11 << 35 << "25,4"
                                                 << "moved";
    QTest::newRow("sheet, a caption") << sheet << 11 << 0 << "r Sou."
                                      << "smaller";
    QTest::newRow("sheet, a wide mean") << sheet << 3 << 35 << "1234,5"
                                        << "smaller";
    QTest::newRow("sheet, a long remark") << sheet << 16 << 10 << longRemark() << "cut";
    QTest::newRow("image, the days' count") << image << 16 << 34 << "N=31"
                                            << "designed";
    QTest::newRow("image, a count over the rule") << image << 3 << 10 << "123"
                                                  << "moved";
    QTest::newRow("image, a sum") << image << 3 << 34 << "1234"
                                  << "smaller";
    QTest::newRow("image, a wide mean") << image << 3 << 35 << "1234,5"
                                        << "smaller";
    QTest::newRow("image, a long remark") << image << 16 << 10 << longRemark() << "cut";
}

// One text in a page of the design width, measured with the real font.
void TestTextFit::textTooLargeForItsPlace() {
    QFETCH(PageVariant, variant);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, fit);

    GridModel grid;
    grid.setText(column, row, text);
    const int dotsPerInch = variant == PageVariant::PrintedSheet ? 600 : PageImageDotsPerInch;
    RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
    drawProtocolPage(canvas, PageScale(4800), variant, {FormHeaderLabels, startHeader(), grid});
    QList<RecordingCanvas::DrawnText> inTable;
    for (const RecordingCanvas::DrawnText &drawn : canvas.texts)
        if (!drawn.text.isEmpty() && drawn.box.top() >= 2000)
            inTable << drawn;
    QCOMPARE(inTable.size(), 1);
    const RecordingCanvas::DrawnText drawn = inTable.first();
    const QString where = describe(drawn);

    const int standardSize = variant == PageVariant::PrintedSheet ? 9 : 80;
    const int readableSize = variant == PageVariant::PrintedSheet ? 6 : 48;
    RecordingCanvas ruler = RecordingCanvas::measuredAt(dotsPerInch);
    ruler.setFontName("MS sans serif");
    ruler.setFontSize(standardSize);
    const int standardWidth = ruler.textSize(text).width();
    const bool rightAligned = variant == PageVariant::PrintedSheet && row >= GridModel::SumRow;
    const int designedX = rightAligned ? 390 + 225 * column - standardWidth : 200 + 230 * column;
    // Ten units clear of the rules on either side.
    const int left = 170 + 230 * column + 10;
    const int right = (column == 16 ? 4310 : 170 + 230 * (column + 1)) - 10;
    const bool fitsAsDesigned = designedX >= left && designedX + standardWidth <= right;

    if (fit == QStringLiteral("cut")) {
        QVERIFY2(drawn.text.endsWith(u'…'), qPrintable(where));
        QVERIFY2(text.startsWith(drawn.text.chopped(1)), qPrintable(where));
        QCOMPARE(drawn.size, readableSize);
        // The start stays in line with the other remarks.
        QCOMPARE(drawn.box.left(), designedX);
        QVERIFY2(drawn.box.right() < right, qPrintable(where));
        return;
    }
    QCOMPARE(drawn.text, text);
    QVERIFY2(drawn.box.left() >= left && drawn.box.right() < right, qPrintable(where));
    if (fit == QStringLiteral("designed")) {
        QVERIFY(fitsAsDesigned);
        QCOMPARE(drawn.size, standardSize);
        QCOMPARE(drawn.box.left(), designedX);
    } else if (fit == QStringLiteral("moved")) {
        // The case is one: at its designed place it would cross the rule.
        QVERIFY(!fitsAsDesigned);
        QCOMPARE(drawn.size, standardSize);
        QVERIFY2(drawn.box.left() == left || drawn.box.right() + 1 == right, qPrintable(where));
    } else {
        QCOMPARE(fit, QStringLiteral("smaller"));
        QVERIFY2(drawn.size < standardSize && drawn.size >= 1, qPrintable(where));
        // One size larger would not fit between the rules.
        ruler.setFontSize(drawn.size + 1);
        QVERIFY(ruler.textSize(text).width() > right - left);
        // After it, the standard size is back for the next text.
        const qsizetype at = canvas.calls.indexOf(
            QStringLiteral("text %1 %2 ").arg(drawn.box.x()).arg(drawn.box.y()) + text);
        QVERIFY(at > 0);
        QCOMPARE(canvas.calls.at(at + 1), QStringLiteral("size %1").arg(standardSize));
    }
}

// Text cannot be measured or painted without the font database, which needs a
// QGuiApplication: QTEST_MAIN makes one here (this target has no widgets).
QTEST_MAIN(TestTextFit)
#include "tst_printout_textfit.moc"
