// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingcanvas.h"

#include "common/files.h"
#include "common/pdf.h"
#include "platform/error.h"
#include "printout/pageimage.h"
#include "printout/pagepdf.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace {

// Writes a run of blanks as a number, so that the gaps in the expected instrument line can be
// counted.
QString blanks(int count) {
    return QString(count, u' ');
}

// Each filled field has its own text, so a value drawn in another field's place shows. Observers
// 3, 6, 8 and 9 are empty while observer 5 is named, which makes the page draw both observer lines
// with gaps in them.
ProtocolHeader sampleHeader() {
    ProtocolHeader h;
    h[ProtocolHeader::StationName] = "Hvězdárna Úpice";
    h[ProtocolHeader::StationNumber] = "042";
    h[ProtocolHeader::StationAddress] = "U Lipek 160 Úpice";
    h[ProtocolHeader::Contact] = "499 881 149 info@example.cz";
    h[ProtocolHeader::Month] = "3";
    h[ProtocolHeader::Year] = "2024";
    h[ProtocolHeader::Instrument] = "Refraktor";
    h[ProtocolHeader::Aperture] = "80";
    h[ProtocolHeader::FocalLength] = "1200";
    h[ProtocolHeader::Eyepiece] = "25";
    h[ProtocolHeader::Method] = "Projekcí na 25 cm";
    const QStringList observers = {
        "Nováková Jana", "Dvořák Petr", "", "Svoboda Jan", "Černý Karel", "", "Malá Eva", "", ""};
    // Counts on the nine observers lying one after another in values, beginning at Observer1.
    for (int i = 0; i < 9; ++i)
        h.values[ProtocolHeader::Observer1 + i] = observers[i];
    return h;
}

// Every cell its own text "column:row", except a scattering of empty ones,
// so that a cell drawn in the wrong place or skipped shows.
void fillDistinct(GridModel &grid) {
    // One cell in four stays empty, in a pattern that shifts from column to column: 0:0 and 1:1
    // are empty (0 and 8 divide by 4), while 16:21 is filled (133 leaves 1). The PDF test looks
    // for that last text.
    for (int r = 0; r < GridModel::RowCount; ++r)
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            grid.setText(c, r,
                         (c * 7 + r) % 4 == 0 ? QString() : QStringLiteral("%1:%2").arg(c).arg(r));
}

// Draws on a new recording canvas and returns its calls in order. penWidth is the width the canvas
// has beforehand; the page must put it back at the end, so it turns up as the last pen width in
// the list.
QStringList draw(PageVariant variant, int pageWidth, const ProtocolHeader &header,
                 const GridModel &grid, int penWidth = 7) {
    RecordingCanvas canvas(penWidth);
    drawProtocolPage(canvas, PageScale(pageWidth), variant, {FormHeaderLabels, header, grid});
    return canvas.calls;
}

// Picks the calls named prefix and reads the number after the blank. The blank is part of the
// match, so "penWidth" finds "penWidth 1" but passes over "penWidth?", which carries no number.
QList<int> numbersOf(const QStringList &calls, const QString &prefix) {
    QList<int> numbers;
    for (const QString &call : calls)
        if (call.startsWith(prefix + u' '))
            numbers << call.mid(prefix.size() + 1).toInt();
    return numbers;
}

// The blank after the second number ends it, so a search for y = 200 does not also find 2000.
QStringList textCallsAt(const QStringList &calls, int x, int y) {
    return calls.filter(QRegularExpression(QStringLiteral("^text %1 %2 ").arg(x).arg(y)));
}

// A remark of 200 characters, as an observer who describes the day writes it.
QString longRemark() {
    // The sentence has 51 characters with its closing blank; four of them make 204, cut to 200.
    const QString day = QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené; ");
    return day.repeated(4).left(200);
}

// A month whose figures are as wide as they get: four-digit counts and sums,
// means with a decimal, the observation days' share at 100 %, a long remark
// on every day. The captions are the form's.
void fillWideMonth(GridModel &grid) {
    // The captions go in first, so that a figure written to the same cell afterwards is the one
    // that stays.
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
    // Month, year, aperture, focal length and eyepiece keep the short values of sampleHeader();
    // the loops below replace the other fields.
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
    // Eighteen rules enclose seventeen columns. The last of the evenly spaced rules is at 170 +
    // 230 × 16 = 3850, so the remark column up to 4310 is 460 units wide, twice the width of the
    // others.
    QList<int> rules;
    for (int i = 0; i <= 16; ++i)
        rules << scale.scaleToPage(170 + 230 * i);
    return rules << scale.scaleToPage(4310);
}

QList<int> bandRules(const PageScale &scale) {
    // Thirty-six rules from 2000 to 6375 enclose 35 bands. Each position is scaled from its design
    // value by itself, as the page does it, so rounding errors do not add up from band to band.
    QList<int> rules;
    for (int k = 0; k <= 35; ++k)
        rules << scale.scaleToPage(2000 + 125 * k);
    return rules;
}

// The place between the two rules around a coordinate: the index of the
// rule after it, 0 before the first rule and rules.size() after the last.
qsizetype between(const QList<int> &rules, int coordinate) {
    // The rules must be in ascending order. A coordinate exactly on a rule counts as past it: with
    // rules at 170 and 400, both 170 and 200 give 1. A caller that wants the rule itself untouched
    // has to compare once more.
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

// Checks the protocol page at three levels. Most layout tests draw on a RecordingCanvas and
// compare the recorded calls or text boxes, the PainterCanvas tests read back pixels, and the
// image and PDF tests look at the finished output. A slot ending in _data fills a table, and Qt
// Test runs the slot of the same name once for each row, with QFETCH reading the columns by name
// and type. A column renamed or retyped in one of the two must be changed in the other.
class TestPrintout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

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

    void fontStandIn();
    void pointsToPixels_data();
    void pointsToPixels();
    void painterTextHasWhiteBoxOfItsWidth();
    void painterLinesUseThePen_data();
    void painterLinesUseThePen();

    void pageImage_data();
    void pageImage();
    void savedImageIsEightBitBitmap_data();
    void savedImageIsEightBitBitmap();
    void failedSaveThrows();

    void pdfPageNeedsNoTemporaryFolder();
    void pdfPageHasTheTitle_data();
    void pdfPageHasTheTitle();

    void textsStayInTheirPlaces_data();
    void textsStayInTheirPlaces();
    void textTooLargeForItsPlace_data();
    void textTooLargeForItsPlace();
};

// Qt Test calls this once before the other tests, and the limit then holds for the whole process.
// It is given in megabytes and counted at four bytes a pixel or more: a page of 4960 × 7016 pixels
// comes to about 133 MB, although its file holds one byte a pixel.
void TestPrintout::initTestCase() {
    // A 600-dpi page read back from its file is larger than the reader's
    // default guard allows.
    QImageReader::setAllocationLimit(512);
}

void TestPrintout::scaleToPage_data() {
    // A value is multiplied by pageWidth / 4800 and rounded to the nearest whole number, with
    // exact halves going to the even neighbour. The rows for 2400 are there for the halves: 5.5
    // gives 6, but 4.5 gives 4.
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("4800: title size") << 4800 << 20 << 20;
    QTest::newRow("4800: pen") << 4800 << 1 << 1;
    QTest::newRow("4800: right border") << 4800 << 4310 << 4310;
    QTest::newRow("4800: table bottom") << 4800 << 6375 << 6375;
    // The factor for 4960 is 31/30: 20 becomes 20.67 and so 21, while 11 becomes 11.37 and stays
    // 11.
    QTest::newRow("4960: title size") << 4960 << 20 << 21;
    QTest::newRow("4960: month size") << 4960 << 16 << 17;
    QTest::newRow("4960: header size") << 4960 << 11 << 11;
    QTest::newRow("4960: grid size") << 4960 << 9 << 9;
    QTest::newRow("4960: right border") << 4960 << 4310 << 4454;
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
    // A page without width is no error; everything falls together at 0.
    QTest::newRow("0: nothing") << 0 << 4310 << 0;
}

void TestPrintout::scaleToPage() {
    QFETCH(int, pageWidth);
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(PageScale(pageWidth).scaleToPage(value), expected);
}

void TestPrintout::wholePageAtDesignWidth_data() {
    // The four sizes are listed by their use, not in the order the page sets them; the test picks
    // them by index.
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<QList<int>>("sizes"); // title, month and year, header, small
    QTest::addColumn<QString>("instrumentLine");
    QTest::addColumn<bool>("resultsRightAligned");
    QTest::addColumn<bool>("heavyRule");

    QTest::newRow("printed sheet")
        << PageVariant::PrintedSheet << QList<int>{20, 16, 11, 9}
        << "Přístroj: Refraktor     Průměr mm: 80     Ohnisko v mm: 1200     Okulár v mm:  25"
        << true << false;
    // Title, month and header sizes are eight times those of the sheet, but the table's 80 is not
    // 8 × 9 = 72. The sizes of one variant therefore cannot be worked out from the other by a
    // single factor.
    QTest::newRow("page image") << PageVariant::PageImage << QList<int>{160, 128, 88, 80}
                                << "Přístroj:" + blanks(4) + "Refraktor" + blanks(11) +
                                       "Průměr mm:" + blanks(3) + "80" + blanks(11) +
                                       "Ohnisko v mm:" + blanks(2) + "1200" + blanks(12) +
                                       "Okulár v mm:" + blanks(2) + "25"
                                << false << true;
}

// At a page 4800 pixels wide every design unit is a pixel, so the page can be
// written out call by call.
void TestPrintout::wholePageAtDesignWidth() {
    QFETCH(PageVariant, variant);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, instrumentLine);
    QFETCH(bool, resultsRightAligned);
    QFETCH(bool, heavyRule);

    const ProtocolHeader header = sampleHeader();
    GridModel grid;
    fillDistinct(grid);

    // The order matters as much as the texts: a size holds until the next one is set, so the
    // header size has to come back after the larger month and year. Blanks at the end of a text
    // are part of it and are compared too.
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
    // Empty cells are drawn as well, as a call with nothing after the last blank. The cells go row
    // by row, and the rows up to 33 start at the left in both variants.
    for (int r = 0; r <= 33; ++r)
        for (int c = 0; c <= 16; ++c)
            expected << QStringLiteral("text %1 %2 ").arg(200 + 230 * c).arg(2000 + 125 * r) +
                            grid.text(c, r);
    // The two result rows count from 1875 instead of 2000, so row 34 comes out at 6125, the same
    // height as row 33, and row 35 at 6250. This is how 36 grid rows fit into 35 bands.
    for (int r = 34; r <= 35; ++r)
        for (int c = 0; c <= 16; ++c) {
            const QString text = grid.text(c, r);
            // A right-aligned text is measured first and then placed so that it ends at 390 + 225
            // × column. "3:34" is 40 wide on this canvas and starts at 390 + 675 − 40 = 1025. The
            // step is 225 while the columns are 230 wide, so the gap to the right rule grows by 5
            // with each column up to 15.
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
    // The page asks for the pen's width before changing it, which lets it restore that width after
    // the last rule. The rules come after all the texts, so the white box behind a text cannot
    // cover them.
    expected << "penWidth?"
             << "penWidth 1"
             << "penColor #000000";
    for (int i = 0; i <= 16; ++i)
        expected << QStringLiteral("move %1 2000").arg(170 + 230 * i)
                 << QStringLiteral("line %1 6375").arg(170 + 230 * i);
    expected << "move 4310 2000"
             << "line 4310 6375";
    // The horizontal rules start at 1875 + 125 = 2000 and end at 1875 + 125 × 36 = 6375, the ends
    // of the vertical ones.
    for (int i = 1; i <= 36; ++i)
        expected << QStringLiteral("move 170 %1").arg(1875 + 125 * i)
                 << QStringLiteral("line 4310 %1").arg(1875 + 125 * i);
    // The heavy rule goes over the thin one already drawn at 6125 and sets the results apart from
    // the rows above.
    if (heavyRule)
        expected << "penWidth 3"
                 << "move 170 6125"
                 << "line 4310 6125";
    expected << "penWidth 7";

    const QStringList calls = draw(variant, 4800, header, grid);
    QCOMPARE(calls, expected);
}

void TestPrintout::scaledSizesAndRules_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QList<int>>("sizes"); // in the order they are set
    QTest::addColumn<QString>("rightBorderFrom");
    QTest::addColumn<QString>("rightBorderTo");
    QTest::addColumn<QList<int>>("penWidths"); // rules, [heavy rule,] restored

    // The sizes come in the order title, header, month, header, table. The top of the table is
    // 2000 × 31/30 = 2066.67, so 2067. The last pen width is the 5 the canvas began with, which is
    // handed back without scaling.
    QTest::newRow("sheet 4960") << PageVariant::PrintedSheet << 4960
                                << QList<int>{21, 11, 17, 11, 9} << "move 4454 2067"
                                << "line 4454 6587" << QList<int>{1, 5};
    QTest::newRow("image 4960") << PageVariant::PageImage << 4960
                                << QList<int>{165, 91, 132, 91, 83} << "move 4454 2067"
                                << "line 4454 6587" << QList<int>{1, 3, 5};
    // At half the design width the thin pen scales to 0.5 and rounds to 0, which a painter still
    // draws one pixel wide. The bottom, 3187.5, goes to the even 3188.
    QTest::newRow("sheet 2400") << PageVariant::PrintedSheet << 2400 << QList<int>{10, 6, 8, 6, 4}
                                << "move 2155 1000"
                                << "line 2155 3188" << QList<int>{0, 5};
    // The heavy pen scales to 1.5 and rounds to 2, so it stays thicker than the thin rules on a
    // small page too.
    QTest::newRow("image 2400") << PageVariant::PageImage << 2400 << QList<int>{80, 44, 64, 44, 40}
                                << "move 2155 1000"
                                << "line 2155 3188" << QList<int>{0, 2, 5};
}

void TestPrintout::scaledSizesAndRules() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, rightBorderFrom);
    QFETCH(QString, rightBorderTo);
    QFETCH(QList<int>, penWidths);

    GridModel grid;
    fillDistinct(grid);
    const QStringList calls = draw(variant, pageWidth, sampleHeader(), grid, 5);

    QCOMPARE(numbersOf(calls, "size"), sizes);
    QCOMPARE(numbersOf(calls, "penWidth"), penWidths);
    // The right border is the 18th rule, right after the 17 verticals.
    const qsizetype firstRule = calls.indexOf("penColor #000000") + 1;
    // Every rule takes two calls, a move and a line, so 2 × 17 calls lie before the right border.
    QCOMPARE(calls.at(firstRule + 2 * 17), rightBorderFrom);
    QCOMPARE(calls.at(firstRule + 2 * 17 + 1), rightBorderTo);
}

void TestPrintout::instrumentLine_data() {
    // The whole line is one text with fixed gaps between its parts. The fields are not padded to a
    // width, so a longer instrument name pushes the rest to the right.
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
    // With nothing between them the gaps before and after a value run together: 3 + 11 = 14 blanks
    // after the aperture's caption and 2 + 12 = 14 after the focal length's.
    QTest::newRow("image, empty fields")
        << PageVariant::PageImage << "Refraktor"
        << ""
        << ""
        << ""
        << "Přístroj:" + blanks(4) + "Refraktor" + blanks(11) + "Průměr mm:" + blanks(14) +
               "Ohnisko v mm:" + blanks(14) + "Okulár v mm:" + blanks(2);
}

void TestPrintout::instrumentLine() {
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
    // Comparing with a list of one also shows that nothing else is drawn at this point.
    QCOMPARE(textCallsAt(calls, 200, 1280), QStringList{"text 200 1280 " + expected});
}

void TestPrintout::observersLines_data() {
    // Observers 1 to 4 make the first line, which is drawn even when all of them are empty.
    // Observers 5 to 9 make the second, which is drawn or left out as a whole.
    QTest::addColumn<QStringList>("observers");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2"); // empty: not drawn

    QTest::newRow("all empty") << QStringList(9, QString()) << " ,  ,  ,  ,"
                               << "";
    // The second line depends on where its first comma stands: it is drawn if the comma is the
    // third character or later. An empty observer 5 leaves " , " at the start, with the comma
    // second, and so observers 6 to 9 are left out although they are named.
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
    // A comma inside the name counts like the separator. In "A,B" it is the second character and
    // the line is dropped; in "AB,C" below it is the third and the line is drawn.
    QTest::newRow("observer 5 comma second")
        << QStringList{"", "", "", "", "A,B", "C", "", "", ""} << " ,  ,  ,  ,"
        << "";
    QTest::newRow("observer 5 comma third")
        << QStringList{"", "", "", "", "AB,C", "", "", "", ""} << " ,  ,  ,  ,"
        << "AB,C ,  ,  ,  , ";
}

void TestPrintout::observersLines() {
    QFETCH(QStringList, observers);
    QFETCH(QString, line1);
    QFETCH(QString, line2);

    ProtocolHeader header = startHeader();
    for (int i = 0; i < 9; ++i)
        header.values[ProtocolHeader::Observer1 + i] = observers[i];
    GridModel grid;
    const QStringList calls = draw(PageVariant::PrintedSheet, 4800, header, grid);

    const qsizetype at = calls.indexOf("text 1000 1600 " + line1);
    QVERIFY2(at >= 0, qPrintable(line1));
    // The small size follows line 1 whether or not line 2 is drawn.
    QCOMPARE(calls.at(at + 1), QStringLiteral("size 9"));
    // An empty list stands for a line that is not drawn at all, which differs from a text call
    // with an empty text.
    const QStringList expected2 =
        line2.isEmpty() ? QStringList() : QStringList{"text 1000 1720 " + line2};
    QCOMPARE(textCallsAt(calls, 1000, 1720), expected2);
    // The grid is empty here, so without a second line the next call is its first cell, an empty
    // text at 200, 2000.
    QCOMPARE(calls.at(at + 2),
             line2.isEmpty() ? QStringLiteral("text 200 2000 ") : "text 1000 1720 " + line2);
}

void TestPrintout::resultRows_data() {
    // For the sheet, x is 390 + 225 × column less the text's width: "Suma" gives 390 − 40 = 350.
    // For the image it is 200 + 230 × column, whatever the width.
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
    // The right edge is scaled first: 1065 × 31/30 is 1100 in whole pixels. The width of 30 is
    // already in pixels of the page and is taken off as it is, which leaves 1070.
    QTest::newRow("sheet 4960, column 3")
        << PageVariant::PrintedSheet << 4960 << 3 << 34 << "123" << 1070 << 6329;
    QTest::newRow("image, Suma") << PageVariant::PageImage << 4800 << 0 << 34 << "Suma" << 200
                                 << 6125;
    QTest::newRow("image, remark column")
        << PageVariant::PageImage << 4800 << 16 << 35 << "9,7%" << 3880 << 6250;
    QTest::newRow("image 4960, column 3")
        << PageVariant::PageImage << 4960 << 3 << 35 << "12,5" << 920 << 6458;
}

void TestPrintout::resultRows() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);

    GridModel grid;
    grid.setText(column, row, text);
    const QStringList calls = draw(variant, pageWidth, startHeader(), grid);

    const QString expected = QStringLiteral("text %1 %2 ").arg(x).arg(y) + text;
    // The search is for the text at any position, so a second drawing of it elsewhere would
    // lengthen the list. The text is escaped because it goes into a pattern.
    QCOMPARE(calls.filter(
                 QRegularExpression("^text \\d+ \\d+ " + QRegularExpression::escape(text) + "$")),
             QStringList{expected});
    const QStringList measured = calls.filter(QRegularExpression("^width "));
    if (variant == PageVariant::PrintedSheet) {
        // All 17 cells of both result rows are measured, the empty ones included: 2 × 17 = 34. The
        // call just before a text must be its own measurement.
        QCOMPARE(measured.size(), 34);
        QCOMPARE(calls.at(calls.indexOf(expected) - 1), "width " + text);
    } else {
        QCOMPARE(measured, QStringList());
    }
}

void TestPrintout::fontStandIn() {
    // The name is replaced in either spelling of its capitals, while another family passes through
    // unchanged.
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
    // 20 points at 96 dots per inch are 20 × 96 / 72 = 26.67 pixels, rounded to 27. The font is
    // set in pixels, so the resolution of the painted image plays no part.
    QCOMPARE(painter.font().pixelSize(), 27);
}

void TestPrintout::pointsToPixels_data() {
    // The size in pixels is points × dpi / 72. Halves go up here, 2.5 to 3, unlike in PageScale,
    // where they go to the even number. The result is at least 1, because Qt takes no font of 0
    // pixels and a size scaled down far enough can reach 0.
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");

    QTest::newRow("9 pt at 96") << 9 << 96 << 12;
    QTest::newRow("11 pt at 96, 14.67") << 11 << 96 << 15;
    QTest::newRow("88 pt at 96, 117.33") << 88 << 96 << 117;
    QTest::newRow("160 pt at 96, 213.33") << 160 << 96 << 213;
    QTest::newRow("9 pt at 600") << 9 << 600 << 75;
    QTest::newRow("20 pt at 600, 166.67") << 20 << 600 << 167;
    QTest::newRow("3 pt at 60, 2.5 up") << 3 << 60 << 3;
    QTest::newRow("0 pt: one pixel") << 0 << 600 << 1;
}

void TestPrintout::pointsToPixels() {
    QFETCH(int, points);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(PainterCanvas::pointsToPixels(points, dpi), pixels);
}

void TestPrintout::painterTextHasWhiteBoxOfItsWidth() {
    QImage image(300, 80, QImage::Format_Grayscale8);
    // The ground is black so that the white box behind the text can be told from it.
    image.fill(0);
    int width = 0;
    {
        // The inner block ends the painter before the pixels are read.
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
    // The font is 27 pixels high, so 30 rows from the top of the box are enough to meet the
    // letters. At least one pixel has to be fully black, not just grey from smoothing.
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 10 + width; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    QCOMPARE(darkest, 0);
}

void TestPrintout::painterLinesUseThePen_data() {
    // The line lies at y = 50. For widths 1 and 3 the rows between the black and the white ones
    // are not checked, which leaves room for how the pen's edge falls on the pixels.
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QList<int>>("blackRows"); // at x = 50
    QTest::addColumn<QList<int>>("whiteRows");

    // Qt draws a pen of width 0 one pixel wide. The thin rules of a small page depend on this,
    // since their width scales to 0.
    QTest::newRow("width 0, thinnest") << 0 << QList<int>{50} << QList<int>{49, 51};
    QTest::newRow("width 1") << 1 << QList<int>{50} << QList<int>{48, 52};
    QTest::newRow("width 3") << 3 << QList<int>{49, 50, 51} << QList<int>{47, 53};
}

void TestPrintout::painterLinesUseThePen() {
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
        // The page relies on reading back the width that was set, because that is the value it
        // restores at the end.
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
    // The first point is black only if the second line started at 80, 50, where the first one
    // ended. The other lies left of the starting point and must stay untouched.
    QCOMPARE(qGray(image.pixel(80, 70)), 0);
    QCOMPARE(qGray(image.pixel(10, 50)), 255);
}

void TestPrintout::pageImage_data() {
    // A4 is 210 × 297 mm, which is about 1240 × 1754 pixels at 150 dpi and 4960 × 7016 at 600.
    QTest::addColumn<QSize>("pageSize");
    QTest::newRow("A4 at 150 dpi") << QSize(1240, 1754);
    QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016);
}

void TestPrintout::pageImage() {
    QFETCH(QSize, pageSize);
    GridModel grid;
    fillDistinct(grid);
    const ProtocolHeader header = sampleHeader();
    const QImage image = renderPageImage(pageSize, {FormHeaderLabels, header, grid});

    QCOMPARE(image.size(), pageSize);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 256);
    // Each index stands for its own grey level, so the checks below can read indexes as
    // brightness, with 0 for black and 255 for white.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(image.color(i), qRgb(i, i, i));

    const PageScale scale(pageSize.width());
    // A vertical rule and the heavy rule above the sums are pure black.
    QCOMPARE(image.pixelIndex(scale.scaleToPage(170), scale.scaleToPage(4000)), 0);
    // x = 3000 lies between the vertical rules at 2930 and 3160, so the black found here belongs
    // to the horizontal rule.
    QCOMPARE(image.pixelIndex(scale.scaleToPage(3000), scale.scaleToPage(6125)), 0);
    // Below the table nothing is drawn: the picture starts white.
    for (int y = scale.scaleToPage(6375) + 3; y < pageSize.height(); ++y)
        for (int x = 0; x < pageSize.width(); ++x)
            if (image.pixelIndex(x, y) != 255)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not white").arg(x).arg(y)));
}

void TestPrintout::savedImageIsEightBitBitmap_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::newRow("A4 at 150 dpi") << QSize(1240, 1754);
    QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016);
}

void TestPrintout::savedImageIsEightBitBitmap() {
    QFETCH(QSize, pageSize);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The image is saved under a relative name, which needs the current folder changed. The guard
    // puts it back even when a check leaves the test early, and as it is declared after dir it
    // does so before the temporary folder is removed.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    GridModel grid;
    fillDistinct(grid);
    const ProtocolHeader header = sampleHeader();
    const QImage image = renderPageImage(pageSize, {FormHeaderLabels, header, grid});

    // An older file of that name is replaced without a question.
    const QString path = dir.filePath(" OBR.bmp");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    savePageImage(image, " OBR.bmp");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // The numbers in a bitmap's header are little-endian and not aligned to their size, so they
    // are read through qFromLittleEndian() and not through a cast to a wider type.
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // One byte a pixel, rows padded to four bytes, after the header and palette.
    const qsizetype pixelBytes = qsizetype((pageSize.width() + 3) / 4 * 4) * pageSize.height();
    // Offset 10 holds the place where the pixels begin. That place plus the pixels has to be the
    // whole file: for the smaller page 1240 × 1754 = 2174960 bytes of pixels, with no padding, as
    // 1240 divides by 4.
    QCOMPARE(bytes.size(), qFromLittleEndian<quint32>(data + 10) + pixelBytes);
    QCOMPARE(qFromLittleEndian<qint32>(data + 18), pageSize.width());
    // The height's sign gives the order of the rows, negative for top to bottom, so both orders
    // are accepted.
    QCOMPARE(qAbs(qFromLittleEndian<qint32>(data + 22)), pageSize.height());
    QCOMPARE(qFromLittleEndian<quint16>(data + 28), quint16(8)); // bits per pixel
    QCOMPARE(qFromLittleEndian<quint32>(data + 30), quint32(0)); // uncompressed
    const quint32 paletteSize = qFromLittleEndian<quint32>(data + 46);
    QVERIFY2(paletteSize == 256 || paletteSize == 0, "a palette of 256 colours"); // 0: 2^8

    QImageReader reader(path);
    const QImage readBack = reader.read();
    QVERIFY2(!readBack.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(readBack.format(), QImage::Format_Indexed8);
    QCOMPARE(readBack.colorCount(), 256);
    QCOMPARE(readBack.color(0), qRgb(0, 0, 0));
    QCOMPARE(readBack.color(255), qRgb(255, 255, 255));
    // Compares all the pixels; the format is checked separately above.
    QCOMPARE(readBack, image);
}

void TestPrintout::failedSaveThrows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage image(40, 30, QImage::Format_Indexed8);
    image.setColorCount(256);
    image.fill(255);
    // The folder in this path is not created, so the file cannot be opened. Saving must report
    // that and not make the folder itself.
    const QString path = dir.filePath("chybí/ OBR.bmp");
    try {
        savePageImage(image, path);
        QFAIL("saving into a missing directory did not fail");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), "Obrázek stránky nelze uložit do souboru „" + path + "“");
    }
    QVERIFY(!QFile::exists(path));
}

// The PDF page is made in memory: a temporary folder where nothing can be
// made (a file stands in its place) changes nothing.
void TestPrintout::pdfPageNeedsNoTemporaryFolder() {
    // This folder has to be made before the temporary folder is redirected below, because
    // QTemporaryDir itself needs a usable one.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString notAFolder = dir.filePath(QStringLiteral("soubor"));
    QVERIFY(writeBytes(notAFolder, "x"));
    const TemporaryFolderAt temporaryFolder(notAFolder);
    QTemporaryFile probe;
    // Proves the premise: unless making a temporary file fails here, the success of the rendering
    // would say nothing.
    QVERIFY2(!probe.open(), "the temporary folder is still usable");

    GridModel grid;
    fillDistinct(grid);
    const QByteArray pdf = renderPagePdf({FormHeaderLabels, sampleHeader(), grid},
                                         QStringLiteral("Protokol 202403_042"));

    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPageCount(pdf), 1);
    // An A4 page: 210 mm × 297 mm, in whole points as Qt writes it.
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[0 0 (\\d+(?:\\.\\d+)?) (\\d+(?:\\.\\d+)?)\\]"));
    // Latin-1 turns each byte into one character, so the compressed parts of the file do not
    // disturb the search.
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    QVERIFY(box.hasMatch());
    // 210 mm are 595.28 points and 297 mm are 841.89, which round to 595 and 842.
    QCOMPARE(qRound(box.captured(1).toDouble()), 595);
    QCOMPARE(qRound(box.captured(2).toDouble()), 842);
    // Checked before the PDF is written into the same folder, as that adds a second entry.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("soubor")});

    const QString path = dir.filePath(QStringLiteral("protokol.pdf"));
    QVERIFY(writeBytes(path, pdf));
    const std::optional<QString> text = pdfText(path);
    if (!text)
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");
    // One text each from the title, a header field and the method, and one from the last column of
    // the table, so all parts of the page are known to hold real text and not just drawn shapes.
    for (const QString &expected : {QStringLiteral("Protokol o zakreslování slunečních skvrn"),
                                    QStringLiteral("Hvězdárna Úpice"),
                                    QStringLiteral("Projekcí na 25 cm"), QStringLiteral("16:21")})
        QVERIFY2(text->contains(expected),
                 qPrintable(expected + QStringLiteral(" not in: ") + *text));
}

void TestPrintout::pdfPageHasTheTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("digits") << QStringLiteral("Protokol 202303_034");
    // Letters such as ď lie outside Latin-1, so this title has to survive the encoding of the
    // PDF's text strings.
    QTest::newRow("Czech letters") << QStringLiteral("Protokol 201902_Žďár");
}

void TestPrintout::pdfPageHasTheTitle() {
    QFETCH(QString, title);
    GridModel grid;
    fillDistinct(grid);
    const QByteArray pdf = renderPagePdf({FormHeaderLabels, sampleHeader(), grid}, title);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("protokol.pdf"));
    QVERIFY(writeBytes(path, pdf));
    // An empty optional stands for the missing tool and skips the test, while a wrong or empty
    // title fails it.
    const std::optional<QString> read = pdfTitle(path);
    if (!read)
        QSKIP("pdfinfo is not installed (Debian package poppler-utils)");
    QCOMPARE(*read, title);
}

void TestPrintout::textsStayInTheirPlaces_data() {
    QTest::addColumn<PageVariant>("variant");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("dotsPerInch");
    // The size is 6 for the sheet and 48 for the image, scaled like any other: 6 × 2397 / 4800
    // gives 3, and 48 × 4960 / 4800 = 49.6 gives 50.
    QTest::addColumn<int>("readableSize"); // scaled: the size a cut remark is drawn in

    // A4 less margins of 10 points at 600 dpi, as renderPagePdf makes it.
    QTest::newRow("sheet, the PDF page") << PageVariant::PrintedSheet << 4792 << 600 << 6;
    QTest::newRow("sheet, a 300-dpi printer") << PageVariant::PrintedSheet << 2397 << 300 << 3;
    // The image keeps 96 dots per inch at both widths; its texts grow with the page through the
    // scaled point size alone.
    QTest::newRow("image, A4 at 600 dpi") << PageVariant::PageImage << 4960 << 96 << 50;
    QTest::newRow("image, A4 at 150 dpi") << PageVariant::PageImage << 1240 << 96 << 12;
}

// With the real font's measures: no text's box crosses a rule of the table
// or the page's edge, none covers another, every figure shows whole, and
// only the remarks are cut.
void TestPrintout::textsStayInTheirPlaces() {
    QFETCH(PageVariant, variant);
    QFETCH(int, pageWidth);
    QFETCH(int, dotsPerInch);
    QFETCH(int, readableSize);

    GridModel grid;
    fillWideMonth(grid);
    const ProtocolHeader header = longHeader();
    // This canvas measures with the real font instead of counting 10 pixels a character, so the
    // boxes have the widths a reader would see.
    RecordingCanvas canvas = RecordingCanvas::measuredAt(dotsPerInch);
    const PageScale scale(pageWidth);
    drawProtocolPage(canvas, scale, variant, {FormHeaderLabels, header, grid});

    const QList<int> columns = columnRules(scale);
    const QList<int> bands = bandRules(scale);
    QList<RecordingCanvas::DrawnText> shown;
    // Empty cells are drawn too, but they show nothing and cannot cover anything.
    for (const RecordingCanvas::DrawnText &drawn : canvas.texts)
        if (!drawn.text.isEmpty())
            shown << drawn;

    QStringList figures;
    int cutRemarks = 0;
    for (const RecordingCanvas::DrawnText &drawn : shown) {
        const QRect &box = drawn.box;
        const QString where = describe(drawn);
        // right() of a QRect is the last pixel inside the box, so it has to be smaller than the
        // page width, not equal to it.
        QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() < pageWidth, qPrintable(where));
        if (box.top() < bands.first()) {
            // A header text: cut where it is too long, never in the table.
            QVERIFY2(box.bottom() < bands.first(), qPrintable(where));
            // Header texts skip the table's checks but stay in shown, so the comparison of pairs
            // at the end covers them as well.
            continue;
        }
        // A rule is one pixel wide: the box lies between two, touching neither.
        const qsizetype column = between(columns, box.left());
        QVERIFY2(column >= 1 && column < columns.size(), qPrintable(where));
        // between() counts a box that starts on a rule as past it, so the left side needs this
        // strict comparison.
        QVERIFY2(box.left() > columns[column - 1] && box.right() < columns[column],
                 qPrintable(where));
        // Vertically the top is not held clear of the rule, since a row's text and the rule above
        // it are laid out at the same height. Only the bottom must stay above the next rule.
        const qsizetype band = between(bands, box.top());
        QVERIFY2(band >= 1 && band < bands.size(), qPrintable(where));
        QVERIFY2(box.bottom() < bands[band], qPrintable(where));
        // The mark at the end tells a cut text from a whole one; what stands before it must be the
        // beginning of the remark.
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
    // Sorting drops the drawing order but keeps repeated texts, so one missing "1234" among many
    // still shows. The long remarks are in neither list because they are counted above.
    figures.sort();
    expected.sort();
    QCOMPARE(figures, expected);

    // Takes each pair once. Boxes that touch without sharing a pixel do not intersect and are
    // allowed.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(
                !shown[i].box.intersects(shown[j].box),
                qPrintable(describe(shown[i]) + QStringLiteral(" covers ") + describe(shown[j])));
}

void TestPrintout::textTooLargeForItsPlace_data() {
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
    // A result in the remark column ends at 390 + 225 × 16 = 3990, but the column starts at 3850.
    // Only 130 units remain to the left of that end once the ten units of clearance are taken off,
    // so "5%" fits where it is and "N=31" has to move right.
    QTest::newRow("sheet, the days' count over the rule") << sheet << 16 << 34 << "N=31"
                                                          << "moved";
    QTest::newRow("sheet, the days' share over the rule") << sheet << 16 << 35 << "26,7%"
                                                          << "moved";
    // In column 11 the text ends at 2865 and may start at 2710, which leaves 155 units. The column
    // holds 210 between its clearances, so a text between those widths moves without shrinking.
    QTest::newRow("sheet, a mean over the rule") << sheet << 11 << 35 << "25,4"
                                                 << "moved";
    QTest::newRow("sheet, a caption") << sheet << 11 << 0 << "r Sou."
                                      << "smaller";
    QTest::newRow("sheet, a wide mean") << sheet << 3 << 35 << "1234,5"
                                        << "smaller";
    QTest::newRow("sheet, a long remark") << sheet << 16 << 10 << longRemark() << "cut";
    QTest::newRow("image, the days' count") << image << 16 << 34 << "N=31"
                                            << "designed";
    // The image starts its texts at the left, here at 890, and the place ends at 1080. A text
    // wider than 190 but within 210 moves left instead of right.
    QTest::newRow("image, a count over the rule") << image << 3 << 10 << "123"
                                                  << "moved";
    QTest::newRow("image, a sum") << image << 3 << 34 << "1234"
                                  << "smaller";
    QTest::newRow("image, a wide mean") << image << 3 << 35 << "1234,5"
                                        << "smaller";
    QTest::newRow("image, a long remark") << image << 16 << 10 << longRemark() << "cut";
}

// One text in a page of the design width, measured with the real font.
void TestPrintout::textTooLargeForItsPlace() {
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
    // The header texts lie above 2000, so this keeps the one text put into the grid.
    for (const RecordingCanvas::DrawnText &drawn : canvas.texts)
        if (!drawn.text.isEmpty() && drawn.box.top() >= 2000)
            inTable << drawn;
    QCOMPARE(inTable.size(), 1);
    const RecordingCanvas::DrawnText drawn = inTable.first();
    const QString where = describe(drawn);

    const int standardSize = variant == PageVariant::PrintedSheet ? 9 : 80;
    const int readableSize = variant == PageVariant::PrintedSheet ? 6 : 48;
    // A second canvas does the measuring, so its calls do not mix with those recorded for the
    // page.
    RecordingCanvas ruler = RecordingCanvas::measuredAt(dotsPerInch);
    ruler.setFontName("MS sans serif");
    ruler.setFontSize(standardSize);
    const int standardWidth = ruler.textSize(text).width();
    // Only the result rows of the sheet are aligned to the right; the image starts every cell at
    // the left.
    const bool rightAligned = variant == PageVariant::PrintedSheet && row >= GridModel::SumRow;
    const int designedX = rightAligned ? 390 + 225 * column - standardWidth : 200 + 230 * column;
    // Ten units clear of the rules on either side.
    const int left = 170 + 230 * column + 10;
    // The remark column ends at the right border, not one step of 230 further on.
    const int right = (column == 16 ? 4310 : 170 + 230 * (column + 1)) - 10;
    // The width counts pixels from designedX, so a text ending exactly at right still fits.
    const bool fitsAsDesigned = designedX >= left && designedX + standardWidth <= right;

    if (fit == QStringLiteral("cut")) {
        QVERIFY2(drawn.text.endsWith(u'…'), qPrintable(where));
        QVERIFY2(text.startsWith(drawn.text.chopped(1)), qPrintable(where));
        QCOMPARE(drawn.size, readableSize);
        // The start stays in line with the other remarks.
        QCOMPARE(drawn.box.left(), designedX);
        QVERIFY2(drawn.box.right() < right, qPrintable(where));
        // The checks below expect the whole text, which a cut remark does not have.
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
        // The text moves just as far as it must and so touches the clearance on one side. The 1 is
        // added because right() is the last pixel inside the box.
        QVERIFY2(drawn.box.left() == left || drawn.box.right() + 1 == right, qPrintable(where));
    } else {
        QCOMPARE(fit, QStringLiteral("smaller"));
        QVERIFY2(drawn.size < standardSize && drawn.size >= 1, qPrintable(where));
        // One size larger would not fit between the rules.
        ruler.setFontSize(drawn.size + 1);
        // In the columns used for these cases the place is 210 units wide.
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
QTEST_MAIN(TestPrintout)
#include "tst_printout.moc"
