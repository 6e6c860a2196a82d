// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol page as it is drawn, call by call: its scale to the paper,
// the whole page at the design width, the sizes and rules scaled, and the
// instrument, observers and result lines.
#include "printouttest.h"
#include "recordingcanvas.h"

#include "printout/pagescale.h"
#include "printout/protocolpage.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Spells out long runs of blanks by count, so the expected lines can be checked against the gaps
// the page puts between fields; a miscounted blank would otherwise be hard to see.
QString blanks(int count) {
    return QString(count, u' ');
}

// Draws one whole page on a fresh recording canvas and returns its calls in order. penWidth is the
// width the canvas starts with, which the page has to put back at the end; the tests that look at
// the pen pass or expect a value the page does not set itself.
QStringList draw(PageVariant variant, int pageWidth, const ProtocolHeader &header,
                 const GridModel &grid, int penWidth = 7) {
    RecordingCanvas canvas(penWidth);
    drawProtocolPage(canvas, PageScale(pageWidth), variant, {FormHeaderLabels, header, grid});
    return canvas.calls;
}

// Picks the numbers out of calls such as "size 20", keeping their order. The blank after the
// prefix matters: "penWidth" then matches "penWidth 1" but not the query "penWidth?", which
// carries no number and would come out as 0.
QList<int> numbersOf(const QStringList &calls, const QString &prefix) {
    QList<int> numbers;
    for (const QString &call : calls)
        if (call.startsWith(prefix + u' '))
            numbers << call.mid(prefix.size() + 1).toInt();
    return numbers;
}

// The calls without those that draw the remarks of the days at x, each
// text with the size it is drawn in instead of the calls that set sizes.
QStringList withoutRemarks(const QStringList &calls, int x, int firstDayY, int lastDayY) {
    static const QRegularExpression text(QStringLiteral("^(text|lines) (\\d+) (\\d+) "));
    QStringList others;
    QString size;
    for (const QString &call : calls) {
        if (call.startsWith(QStringLiteral("size "))) {
            size = call;
            continue;
        }
        const QRegularExpressionMatch match = text.match(call);
        if (!match.hasMatch()) {
            others << call;
            continue;
        }
        const int y = match.captured(3).toInt();
        if (match.captured(2).toInt() != x || y < firstDayY || y > lastDayY)
            others << call + QStringLiteral(" at ") + size;
    }
    return others;
}

// Finds the texts drawn at exactly this point, whatever they say. The pattern is anchored at the
// start and ends in a blank, so y = 200 does not also match a text at y = 2000.
QStringList textCallsAt(const QStringList &calls, int x, int y) {
    return calls.filter(QRegularExpression(QStringLiteral("^text %1 %2 ").arg(x).arg(y)));
}

} // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaleToPage_data();
    void scaleToPage();

    void wholePageAtDesignWidth_data();
    void wholePageAtDesignWidth();
    void scaledSizesAndRules_data();
    void scaledSizesAndRules();
    void instrumentLine_data();
    void instrumentLine();
    void observersLines_data();
    void observersLines();
    void resultRows_data();
    void resultRows();
    void remarksMoveNothingElse_data();
    void remarksMoveNothingElse();
};

void TestPageLayout::scaleToPage_data() {
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("4800: title size") << 4800 << 20 << 20;
    QTest::newRow("4800: pen") << 4800 << 1 << 1;
    QTest::newRow("4800: the designed right border") << 4800 << 4310 << 4310;
    QTest::newRow("4800: table bottom") << 4800 << 6375 << 6375;
    QTest::newRow("4960: title size") << 4960 << 20 << 21;
    QTest::newRow("4960: month size") << 4960 << 16 << 17;
    QTest::newRow("4960: header size") << 4960 << 11 << 11;
    QTest::newRow("4960: grid size") << 4960 << 9 << 9;
    QTest::newRow("4960: the designed right border") << 4960 << 4310 << 4454;
    // 6587.5 with the factor in double precision; the single-precision
    // factor lies just below 31/30, so the product stays below the half.
    QTest::newRow("4960: table bottom") << 4960 << 6375 << 6587;
    QTest::newRow("2400: title size") << 2400 << 20 << 10;
    QTest::newRow("2400: month size") << 2400 << 16 << 8;
    QTest::newRow("2400: header size 5.5 to even") << 2400 << 11 << 6;
    QTest::newRow("2400: grid size 4.5 to even") << 2400 << 9 << 4;
    QTest::newRow("2400: pen 0.5 to even") << 2400 << 1 << 0;
    QTest::newRow("2400: heavy pen 1.5 to even") << 2400 << 3 << 2;
    QTest::newRow("2400: negative half to even") << 2400 << -3 << -2;
    QTest::newRow("2400: negative half to even, odd below") << 2400 << -5 << -2;
    QTest::newRow("0: nothing") << 0 << 4310 << 0;
}

void TestPageLayout::scaleToPage() {
    QFETCH(int, pageWidth);
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(PageScale(pageWidth).scaleToPage(value), expected);
}

// The two variants share the layout and differ in four things: font sizes, the gaps in the
// instrument line, how the result rows are aligned, and the heavy rule. The image's first three
// sizes are eight times the sheet's, but the small size is 80, not 72.
void TestPageLayout::wholePageAtDesignWidth_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<QList<int>>("sizes"); // title, month and year, header, small
    QTest::addColumn<QString>("instrumentLine");
    QTest::addColumn<bool>("resultsRightAligned");
    QTest::addColumn<bool>("heavyRule");

    QTest::newRow("printed sheet")
        << PageVariant::PrintedSheet << QList<int>{20, 16, 11, 9}
        << "Přístroj: Refraktor     Průměr mm: 80     Ohnisko v mm: 1200     Okulár v mm:  25"
        << true << false;
    QTest::newRow("page image") << PageVariant::PageImage << QList<int>{160, 128, 88, 80}
                                << "Přístroj:" + blanks(4) + "Refraktor" + blanks(11) +
                                       "Průměr mm:" + blanks(3) + "80" + blanks(11) +
                                       "Ohnisko v mm:" + blanks(2) + "1200" + blanks(12) +
                                       "Okulár v mm:" + blanks(2) + "25"
                                << false << true;
}

// At a page 4800 pixels wide every design unit is a pixel, so the page can be
// written out call by call.
void TestPageLayout::wholePageAtDesignWidth() {
    QFETCH(PageVariant, variant);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, instrumentLine);
    QFETCH(bool, resultsRightAligned);
    QFETCH(bool, heavyRule);

    const ProtocolHeader header = sampleHeader();
    GridModel grid;
    fillDistinct(grid);

    QStringList expected = {
        "font MS sans serif",
        "fontColor #000000",
        QStringLiteral("size %1").arg(sizes[0]),
        "text 800 200 Protokol o zakreslování slunečních skvrn ",
        QStringLiteral("size %1").arg(sizes[2]),
        "text 200 500 Hvězdárna (stanice)  ",
        "text 1200 500 Hvězdárna Úpice",
        "text 3100 500 číslo (stanice)",
        "text 3800 500 042",
        "text 200 680 Adresa    (stanice)",
        "text 1200 680 U Lipek 160 Úpice",
        "text 200 860 tel..   email",
        "text 1200 860 499 881 149 info@example.cz",
        "text 200 1040 Za měsíc:",
        "text 2200 1040 Rok:",
        QStringLiteral("size %1").arg(sizes[1]),
        "text 1200 1020 3",
        "text 2800 1020 2024",
        QStringLiteral("size %1").arg(sizes[2]),
        "text 200 1280 " + instrumentLine,
        "text 200 1430 Metoda:",
        "text 900 1430 Projekcí na 25 cm",
        "text 200 1600 Pozorovatelé: ",
        "text 1000 1600 Nováková Jana , Dvořák Petr ,  , Svoboda Jan ,",
        QStringLiteral("size %1").arg(sizes[3]),
        "text 1000 1720 Černý Karel ,  , Malá Eva ,  , ",
    };
    for (int r = 0; r <= 33; ++r)
        for (int c = 0; c <= 16; ++c)
            expected << QStringLiteral("text %1 %2 ").arg(200 + 230 * c).arg(2000 + 125 * r) +
                            grid.text(c, r);
    for (int r = 34; r <= 35; ++r)
        for (int c = 0; c <= 16; ++c) {
            const QString text = grid.text(c, r);
            if (resultsRightAligned)
                expected << "width " + text
                         << QStringLiteral("text %1 %2 ")
                                    .arg(390 + 225 * c - RecordingCanvas::CharWidth * text.size())
                                    .arg(1875 + 125 * r) +
                                text;
            else
                expected << QStringLiteral("text %1 %2 ").arg(200 + 230 * c).arg(1875 + 125 * r) +
                                text;
        }
    expected << "penWidth?"
             << "penWidth 1"
             << "penColor #000000";
    for (int i = 0; i <= 16; ++i)
        expected << QStringLiteral("move %1 2000").arg(170 + 230 * i)
                 << QStringLiteral("line %1 6375").arg(170 + 230 * i);
    // The remark column's border stands at the page's printable edge, less
    // the clearance of a text from a rule: 4790, not the 4310 of the design.
    expected << "move 4790 2000"
             << "line 4790 6375";
    for (int i = 1; i <= 36; ++i)
        expected << QStringLiteral("move 170 %1").arg(1875 + 125 * i)
                 << QStringLiteral("line 4790 %1").arg(1875 + 125 * i);
    if (heavyRule)
        expected << "penWidth 3"
                 << "move 170 6125"
                 << "line 4790 6125";
    expected << "penWidth 7";

    const QStringList calls = draw(variant, 4800, header, grid);
    QCOMPARE(calls, expected);
}

void TestPageLayout::scaledSizesAndRules_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QList<int>>("sizes"); // in the order they are set
    QTest::addColumn<QString>("rightBorderFrom");
    QTest::addColumn<QString>("rightBorderTo");
    QTest::addColumn<QList<int>>("penWidths"); // rules, [heavy rule,] restored

    QTest::newRow("sheet 4960") << PageVariant::PrintedSheet << 4960
                                << QList<int>{21, 11, 17, 11, 9} << "move 4950 2067"
                                << "line 4950 6587" << QList<int>{1, 5};
    QTest::newRow("image 4960") << PageVariant::PageImage << 4960
                                << QList<int>{165, 91, 132, 91, 83} << "move 4950 2067"
                                << "line 4950 6587" << QList<int>{1, 3, 5};
    QTest::newRow("sheet 2400") << PageVariant::PrintedSheet << 2400 << QList<int>{10, 6, 8, 6, 4}
                                << "move 2395 1000"
                                << "line 2395 3188" << QList<int>{0, 5};
    QTest::newRow("image 2400") << PageVariant::PageImage << 2400 << QList<int>{80, 44, 64, 44, 40}
                                << "move 2395 1000"
                                << "line 2395 3188" << QList<int>{0, 2, 5};
}

void TestPageLayout::scaledSizesAndRules() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, rightBorderFrom);
    QFETCH(QString, rightBorderTo);
    QFETCH(QList<int>, penWidths);

    GridModel grid;
    fillDistinct(grid);
    // The canvas starts with pen width 5, which none of the scaled rules has, so the last number
    // in penWidths can come only from restoring it.
    const QStringList calls = draw(variant, pageWidth, sampleHeader(), grid, 5);

    QCOMPARE(numbersOf(calls, "size"), sizes);
    QCOMPARE(numbersOf(calls, "penWidth"), penWidths);
    // The right border is the 18th rule, right after the 17 verticals.
    const qsizetype firstRule = calls.indexOf("penColor #000000") + 1;
    // Each rule is a move and a line, so the 17 verticals take up 34 calls.
    QCOMPARE(calls.at(firstRule + 2 * 17), rightBorderFrom);
    QCOMPARE(calls.at(firstRule + 2 * 17 + 1), rightBorderTo);
}

void TestPageLayout::instrumentLine_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("aperture");
    QTest::addColumn<QString>("focalLength");
    QTest::addColumn<QString>("eyepiece");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sheet") << PageVariant::PrintedSheet << "Reflektor - zrcadlový"
                           << "150"
                           << "1500"
                           << "20"
                           << "Přístroj: Reflektor - zrcadlový     Průměr mm: 150     Ohnisko v "
                              "mm: 1500     Okulár v mm:  20";
    // Empty fields keep their labels and the gaps on both sides: after "Průměr mm:" the one blank
    // before the value and the five behind it join into six.
    QTest::newRow("sheet, empty fields")
        << PageVariant::PrintedSheet << "Refraktor"
        << ""
        << ""
        << ""
        << "Přístroj: Refraktor     Průměr mm:      Ohnisko v mm:      Okulár v mm:  ";
    QTest::newRow("image") << PageVariant::PageImage << "Reflektor - zrcadlový"
                           << "150"
                           << "1500"
                           << "20"
                           << "Přístroj:    Reflektor - zrcadlový           Průměr mm:   150     "
                              "      Ohnisko v mm:  1500            Okulár v mm:  20";
    // Here the gaps around an empty value add up to 14 twice, as 3 + 11 after the aperture label
    // and as 2 + 12 after the focal length label.
    QTest::newRow("image, empty fields")
        << PageVariant::PageImage << "Refraktor"
        << ""
        << ""
        << ""
        << "Přístroj:" + blanks(4) + "Refraktor" + blanks(11) + "Průměr mm:" + blanks(14) +
               "Ohnisko v mm:" + blanks(14) + "Okulár v mm:" + blanks(2);
}

void TestPageLayout::instrumentLine() {
    QFETCH(PageVariant, variant);
    QFETCH(QString, instrument);
    QFETCH(QString, aperture);
    QFETCH(QString, focalLength);
    QFETCH(QString, eyepiece);
    QFETCH(QString, expected);

    ProtocolHeader header = startHeader();
    header[ProtocolHeader::Instrument] = instrument;
    header[ProtocolHeader::Aperture] = aperture;
    header[ProtocolHeader::FocalLength] = focalLength;
    header[ProtocolHeader::Eyepiece] = eyepiece;
    GridModel grid;
    const QStringList calls = draw(variant, 4800, header, grid);
    // Comparing with a list of one also fails if the line is drawn twice or not at all.
    QCOMPARE(textCallsAt(calls, 200, 1280), QStringList{"text 200 1280 " + expected});
}

void TestPageLayout::observersLines_data() {
    QTest::addColumn<QStringList>("observers");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2"); // empty: not drawn

    QTest::newRow("all empty") << QStringList(9, QString()) << " ,  ,  ,  ,"
                               << "";
    QTest::newRow("observer 5 empty, 6 to 9 named")
        << QStringList{"Ab", "Cd", "Ef", "Gh", "", "Ij", "Kl", "Mn", "Op"} << "Ab , Cd , Ef , Gh ,"
        << "";
    QTest::newRow("observer 5 only")
        << QStringList{"", "", "", "", "Novák Jan", "", "", "", ""} << " ,  ,  ,  ,"
        << "Novák Jan ,  ,  ,  , ";
    QTest::newRow("all nine") << QStringList{"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"}
                              << "A1 , B2 , C3 , D4 ,"
                              << "E5 , F6 , G7 , H8 , I9";
    QTest::newRow("observer 5 one letter: comma at 3")
        << QStringList{"", "", "", "", "A", "", "", "", "Z"} << " ,  ,  ,  ,"
        << "A ,  ,  ,  , Z";
    QTest::newRow("observer 5 a blank: comma at 3")
        << QStringList{"", "", "", "", " ", "", "", "", ""} << " ,  ,  ,  ,"
        << "  ,  ,  ,  , ";
    QTest::newRow("observer 5 starts with a comma")
        << QStringList{"", "", "", "", ",A", "B", "", "", ""} << " ,  ,  ,  ,"
        << "";
    QTest::newRow("observer 5 comma second")
        << QStringList{"", "", "", "", "A,B", "C", "", "", ""} << " ,  ,  ,  ,"
        << "";
    QTest::newRow("observer 5 comma third")
        << QStringList{"", "", "", "", "AB,C", "", "", "", ""} << " ,  ,  ,  ,"
        << "AB,C ,  ,  ,  , ";
}

void TestPageLayout::observersLines() {
    QFETCH(QStringList, observers);
    QFETCH(QString, line1);
    QFETCH(QString, line2);

    ProtocolHeader header = startHeader();
    // The observer fields follow one another in the header's values, so Observer1 + i reaches all
    // nine; each row must therefore supply nine names.
    for (int i = 0; i < 9; ++i)
        header.values[ProtocolHeader::Observer1 + i] = observers[i];
    GridModel grid;
    const QStringList calls = draw(PageVariant::PrintedSheet, 4800, header, grid);

    const qsizetype at = calls.indexOf("text 1000 1600 " + line1);
    QVERIFY2(at >= 0, qPrintable(line1));
    // The small size follows line 1 whether or not line 2 is drawn.
    QCOMPARE(calls.at(at + 1), QStringLiteral("size 9"));
    const QStringList expected2 =
        line2.isEmpty() ? QStringList() : QStringList{"text 1000 1720 " + line2};
    QCOMPARE(textCallsAt(calls, 1000, 1720), expected2);
    QCOMPARE(calls.at(at + 2),
             line2.isEmpty() ? QStringLiteral("text 200 2000 ") : "text 1000 1720 " + line2);
}

// On the sheet, x is the scaled right edge less the text's width in pixels. For column 3 at 4960,
// 390 + 225 * 3 = 1065 scales to 1100, and "123" takes 30, which leaves 1070. On the image it is
// the scaled left edge: 200 + 230 * 3 = 890 becomes 920.
void TestPageLayout::resultRows_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // The recording canvas makes every character 10 pixels wide.
    QTest::newRow("sheet, Suma") << PageVariant::PrintedSheet << 4800 << 0 << 34 << "Suma" << 350
                                 << 6125;
    QTest::newRow("sheet, remark column")
        << PageVariant::PrintedSheet << 4800 << 16 << 35 << "9,7%" << 3950 << 6250;
    QTest::newRow("sheet 4960, column 3")
        << PageVariant::PrintedSheet << 4960 << 3 << 34 << "123" << 1070 << 6329;
    QTest::newRow("image, Suma") << PageVariant::PageImage << 4800 << 0 << 34 << "Suma" << 200
                                 << 6125;
    QTest::newRow("image, remark column")
        << PageVariant::PageImage << 4800 << 16 << 35 << "9,7%" << 3880 << 6250;
    QTest::newRow("image 4960, column 3")
        << PageVariant::PageImage << 4960 << 3 << 35 << "12,5" << 920 << 6458;
}

void TestPageLayout::resultRows() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);

    // Only one cell is filled, so its text can be found by content alone, wherever it was drawn; a
    // wrong position then shows up in the comparison.
    GridModel grid;
    grid.setText(column, row, text);
    const QStringList calls = draw(variant, pageWidth, startHeader(), grid);

    const QString expected = QStringLiteral("text %1 %2 ").arg(x).arg(y) + text;
    QCOMPARE(calls.filter(
                 QRegularExpression("^text \\d+ \\d+ " + QRegularExpression::escape(text) + "$")),
             QStringList{expected});
    const QStringList measured = calls.filter(QRegularExpression("^width "));
    if (variant == PageVariant::PrintedSheet) {
        // Two result rows of 17 columns make 34 measurements: empty cells are measured too, and no
        // other text on the page is.
        QCOMPARE(measured.size(), 34);
        // The measurement has to come directly before its own text, since the position is worked
        // out from it.
        QCOMPARE(calls.at(calls.indexOf(expected) - 1), "width " + text);
    } else {
        QCOMPARE(measured, QStringList());
    }
}

void TestPageLayout::remarksMoveNothingElse_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("sheet, the PDF page") << PageVariant::PrintedSheet << 4792 << 600;
    QTest::newRow("image, A4 at 600 dpi") << PageVariant::PageImage << 4960 << 96;
}

// Remarks of every length, measured with the real font, change nothing of
// the page but their own texts: every other text, size and rule is drawn as
// on the page whose days have no remark.
void TestPageLayout::remarksMoveNothingElse() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, dotsPerInch);

    const QStringList remarks = {
        "opar", "Slabý seeing, oblačno", "Slabý seeing, oblačno, skvrny u okraje jen tušené",
        QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené; ").repeated(4),
        "Seeing3/průzračnost2/oblačno/vítr/mlha/opar/rosa"};
    GridModel withRemarks;
    GridModel without;
    fillDistinct(withRemarks);
    fillDistinct(without);
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        withRemarks.setText(GridModel::RemarkColumn, row, remarks[row % remarks.size()]);
        without.setText(GridModel::RemarkColumn, row, QString());
    }
    const PageScale scale(pageWidth);
    const auto drawn = [&](const GridModel &grid) {
        RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
        drawProtocolPage(canvas, scale, variant, {FormHeaderLabels, sampleHeader(), grid});
        return canvas.calls;
    };
    const int x = scale.scaleToPage(200 + 230 * GridModel::RemarkColumn);
    const int firstDayY = scale.scaleToPage(2000 + 125 * GridModel::FirstDayRow);
    const int lastDayY = scale.scaleToPage(2000 + 125 * GridModel::LastDayRow);
    const QStringList full = drawn(withRemarks);
    const QStringList others = withoutRemarks(full, x, firstDayY, lastDayY);
    // Every remark was drawn, and only the remarks were taken out: one call
    // for each day, two lines for the longer ones.
    QCOMPARE(full.size() - full.filter(QRegularExpression(QStringLiteral("^size "))).size() -
                 others.size(),
             31);
    QVERIFY(full.filter(QRegularExpression(QStringLiteral("^lines %1 ").arg(x))).size() >= 12);
    QCOMPARE(others, withoutRemarks(drawn(without), x, firstDayY, lastDayY));
}

// Text cannot be measured or painted without the font database, which needs a
// QGuiApplication: QTEST_MAIN makes one here (this target has no widgets).
QTEST_MAIN(TestPageLayout)
#include "tst_printout_layout.moc"
