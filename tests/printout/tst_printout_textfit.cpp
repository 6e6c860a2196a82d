// SPDX-License-Identifier: GPL-3.0-or-later
// Texts measured with the real font: each stays in its place on the page,
// and one too large for its place is moved clear of a rule, made smaller,
// put on two lines or cut.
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
    // The remark column's border at the printable edge, less the clearance.
    return rules << scale.scaleToPage(4790);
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

// The texts the page drew that show something.
QList<RecordingCanvas::DrawnText> shownTexts(const RecordingCanvas &canvas) {
    QList<RecordingCanvas::DrawnText> shown;
    for (const RecordingCanvas::DrawnText &drawn : canvas.texts)
        if (!drawn.text.isEmpty())
            shown << drawn;
    return shown;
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
    void remarkFitting_data();
    void remarkFitting();
};

void TestTextFit::textsStayInTheirPlaces_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<double>("readableSize"); // scaled: the size a cut remark is drawn in

    // A4 less margins of 10 points at 600 dpi, as renderPagePdf makes it.
    QTest::newRow("sheet, the PDF page") << PageVariant::PrintedSheet << 4792 << 600 << 6.5;
    QTest::newRow("sheet, a 300-dpi printer") << PageVariant::PrintedSheet << 2397 << 300 << 3.2;
    // 6.5 printed points are 40.625 of the image's, which measures at 96 dpi
    // on the printer's 600-dpi pixels; scaled with the page.
    QTest::newRow("image, A4 at 600 dpi") << PageVariant::PageImage << 4960 << 96 << 42.0;
    QTest::newRow("image, A4 at 150 dpi") << PageVariant::PageImage << 1240 << 96 << 10.5;
}

// With the real font's measures: no text's box crosses a rule of the table
// or the page's edge, none covers another, every figure shows whole, and
// only the remarks are cut, each on two lines of its row at the readable
// size.
void TestTextFit::textsStayInTheirPlaces() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, dotsPerInch);
    QFETCH(double, readableSize);

    GridModel grid;
    fillWideMonth(grid);
    const ProtocolHeader header = longHeader();
    RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
    const PageScale scale(pageWidth);
    drawProtocolPage(canvas, scale, variant, {FormHeaderLabels, header, grid});

    const QList<int> columns = columnRules(scale);
    const QList<int> bands = bandRules(scale);
    const QList<RecordingCanvas::DrawnText> shown = shownTexts(canvas);

    QStringList figures;
    int cutRemarks = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const RecordingCanvas::DrawnText &drawn = shown[i];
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
        if (drawn.line == 1) {
            // The second line of a remark, cut; the first is right above it.
            const RecordingCanvas::DrawnText &first = shown[i - 1];
            QVERIFY2(column - 1 == GridModel::RemarkColumn, qPrintable(where));
            QVERIFY2(drawn.text.endsWith(u'…'), qPrintable(where));
            QCOMPARE(first.line, 0);
            QCOMPARE(between(bands, first.box.top()), band);
            QCOMPARE(first.box.left(), box.left());
            QVERIFY2(longRemark().startsWith(first.text + u' ' + drawn.text.chopped(1)),
                     qPrintable(where));
            QCOMPARE(first.size, readableSize);
            QCOMPARE(drawn.size, readableSize);
            figures.removeLast();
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

    // The two lines of a remark share their background where the row is
    // lower than two lines; no other texts meet.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(
                !shown[i].box.intersects(shown[j].box) || (j == i + 1 && shown[j].line == 1),
                qPrintable(describe(shown[i]) + QStringLiteral(" covers ") + describe(shown[j])));
}

void TestTextFit::textTooLargeForItsPlace_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // "designed": where the layout puts it, at the standard size; "moved":
    // the standard size, just clear of the rule it would cross; "smaller":
    // the largest size it fits in. Remarks have a test of their own.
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
    QTest::newRow("image, the days' count") << image << 16 << 34 << "N=31"
                                            << "designed";
    QTest::newRow("image, a count over the rule") << image << 3 << 10 << "123"
                                                  << "moved";
    QTest::newRow("image, a sum") << image << 3 << 34 << "1234"
                                  << "smaller";
    QTest::newRow("image, a wide mean") << image << 3 << 35 << "1234,5"
                                        << "smaller";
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
    RecordingCanvas ruler = RecordingCanvas::measuredAt(dotsPerInch);
    ruler.setFontName("MS sans serif");
    ruler.setFontSize(standardSize);
    const int standardWidth = ruler.textSize(text).width();
    const bool rightAligned = variant == PageVariant::PrintedSheet && row >= GridModel::SumRow;
    const int designedX = rightAligned ? 390 + 225 * column - standardWidth : 200 + 230 * column;
    // Ten units clear of the rules on either side.
    const int left = 170 + 230 * column + 10;
    const int right = (column == 16 ? 4790 : 170 + 230 * (column + 1)) - 10;
    const bool fitsAsDesigned = designedX >= left && designedX + standardWidth <= right;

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

void TestTextFit::remarkFitting_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("lines");
    // "standard": at the grid's size; "smaller": smaller, but no smaller
    // than 6.5 printed points; "readable": at 6.5 printed points.
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("whole"); // false: the end cut with "…"

    const QString twoLines = QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené");
    const QString noBlanks = QStringLiteral("Seeing3/průzračnost2/oblačno/vítr/mlha/opar/rosa");
    for (const PageVariant variant : {PageVariant::PrintedSheet, PageVariant::PageImage}) {
        const char *page = variant == PageVariant::PrintedSheet ? "sheet" : "image";
        QTest::addRow("%s, a short remark", page) << variant << "opar" << 1 << "standard" << true;
        QTest::addRow("%s, a long remark", page)
            << variant << longRemark() << 2 << "readable" << false;
        QTest::addRow("%s, two lines", page) << variant << twoLines << 2 << "readable" << true;
        QTest::addRow("%s, two lines without a blank", page)
            << variant << noBlanks << 2 << "readable" << true;
        QTest::addRow("%s, blanks at the end", page)
            << variant << twoLines + QStringLiteral("     ") << 2 << "readable" << true;
    }
    // The remark column reaches the printable edge: 21 characters fit at the
    // sheet's 9 points, and the image's larger type only a little smaller.
    QTest::newRow("sheet, 21 characters")
        << PageVariant::PrintedSheet << "Slabý seeing, oblačno" << 1 << "standard" << true;
    QTest::newRow("image, 21 characters")
        << PageVariant::PageImage << "Slabý seeing, oblačno" << 1 << "smaller" << true;
}

// One remark in a page of the design width, measured with the real font: on
// one line at the grid's size where it fits, else on two lines, else smaller
// on one or two lines down to 6.5 printed points, and cut only then; always
// from the remark column's designed x, between its rules and its row's.
void TestTextFit::remarkFitting() {
    QFETCH(PageVariant, variant);
    QFETCH(QString, remark);
    QFETCH(int, lines);
    QFETCH(QString, size);
    QFETCH(bool, whole);

    const int row = 12;
    GridModel grid;
    grid.setText(GridModel::RemarkColumn, row, remark);
    const int dotsPerInch = variant == PageVariant::PrintedSheet ? 600 : PageImageDotsPerInch;
    RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
    drawProtocolPage(canvas, PageScale(4800), variant, {FormHeaderLabels, startHeader(), grid});
    QList<RecordingCanvas::DrawnText> drawn;
    for (const RecordingCanvas::DrawnText &text : shownTexts(canvas))
        if (text.box.top() >= 2000)
            drawn << text;
    QCOMPARE(drawn.size(), lines);

    const bool sheet = variant == PageVariant::PrintedSheet;
    const double standardSize = sheet ? 9 : 80;
    const double readableSize = sheet ? 6.5 : 40.6;
    const int top = 2000 + 125 * row;
    QStringList shown;
    for (const RecordingCanvas::DrawnText &line : drawn) {
        const QString where = describe(line);
        // Ten units clear of the column's rules, inside the row's band.
        QCOMPARE(line.box.left(), 200 + 230 * 16);
        QVERIFY2(line.box.right() < 4790 - 10, qPrintable(where));
        QVERIFY2(line.box.top() >= top && line.box.bottom() < top + 125, qPrintable(where));
        QCOMPARE(line.size, drawn.first().size);
        shown << line.text;
    }
    QCOMPARE(drawn.first().box.top(), top);
    const double drawnSize = drawn.first().size;
    if (size == QStringLiteral("standard"))
        QCOMPARE(drawnSize, standardSize);
    else if (size == QStringLiteral("readable"))
        QCOMPARE(drawnSize, readableSize);
    else
        QVERIFY2(drawnSize >= readableSize && drawnSize < standardSize,
                 qPrintable(QString::number(drawnSize)));

    RecordingCanvas ruler = RecordingCanvas::measuredAt(dotsPerInch);
    ruler.setFontName("MS sans serif");
    const int width = 4780 - 3880;
    const QString trimmed = remark.trimmed();
    if (size == QStringLiteral("smaller")) {
        // Half a printed point larger, it would not fit on one line.
        ruler.setFontSize(drawnSize + (sheet ? 0.5 : 3.125));
        QVERIFY(ruler.textSize(trimmed).width() > width);
    }
    if (lines == 2) {
        // Not on one line at this size.
        ruler.setFontSize(drawnSize);
        QVERIFY(ruler.textSize(trimmed).width() > width);
        // The first line as long as it may be: broken after a word where a
        // blank is, within the word where none is.
        const QString &first = shown[0];
        const QString &second = shown[1];
        if (trimmed.contains(u' ')) {
            QVERIFY2(trimmed.at(first.size()) == u' ', qPrintable(first));
            const QString longer = trimmed.left(trimmed.indexOf(u' ', first.size() + 1));
            QVERIFY2(ruler.textSize(longer).width() > width, qPrintable(longer));
        } else {
            QVERIFY2(ruler.textSize(trimmed.left(first.size() + 1)).width() > width,
                     qPrintable(first));
        }
        QVERIFY2(!second.startsWith(u' ') && !first.endsWith(u' '), qPrintable(second));
    }
    const QString joined = shown.join(trimmed.contains(u' ') ? QStringLiteral(" ") : QString());
    if (whole) {
        QCOMPARE(joined, trimmed);
    } else {
        QVERIFY2(joined.endsWith(u'…'), qPrintable(joined));
        QVERIFY2(trimmed.startsWith(joined.chopped(1)), qPrintable(joined));
    }
}

// Text cannot be measured or painted without the font database, which needs a
// QGuiApplication: QTEST_MAIN makes one here (this target has no widgets).
QTEST_MAIN(TestTextFit)
#include "tst_printout_textfit.moc"
