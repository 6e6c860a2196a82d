// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/protocolpage.h"

#include "printout/canvas.h"
#include "printout/pageimage.h"
#include "printout/pagepdf.h"
#include "printout/pagescale.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

// Everything in which the two pages differ.
struct VariantStyle {
    // Font size bases of the title, the month and year values, the header
    // texts and the small texts (observers line 2 and the grid); each size is
    // base × 100 / sizeDivisor in whole points before it is scaled.
    int titleBase;
    int monthYearBase;
    int headerBase;
    int smallBase;
    // The smallest size a name too long for its place is drawn in before it
    // is cut: still readable on paper.
    int readableBase;
    int sizeDivisor;
    // The canvas's points that make one point on paper, for the remarks'
    // sizes, which are set in printed points.
    double printedPoint;
    // The blanks after Label7, ComboBox2, Label13, Edit9, Label8, Edit7 and
    // Label9 in the instrument line.
    std::array<QStringView, 7> instrumentFillers;
    bool resultRowsRightAligned;
    bool heavyRuleAboveSums;
};

constexpr VariantStyle PrintedSheetStyle{
    .titleBase = 200,
    .monthYearBase = 160,
    .headerBase = 110,
    .smallBase = 90,
    .readableBase = 60,
    .sizeDivisor = 1000,
    .printedPoint = 1.0,
    .instrumentFillers = {u" ", u"     ", u" ", u"     ", u" ", u"     ", u"  "},
    .resultRowsRightAligned = true,
    .heavyRuleAboveSums = false,
};

// The image's canvas converts points at 96 dpi rather than the printer's, so
// its sizes are about eight times the sheet's. Its pixels are the printer's,
// which prints at 600 dpi: there a point on paper is 6.25 of the image's.
constexpr VariantStyle PageImageStyle{
    .titleBase = 200,
    .monthYearBase = 160,
    .headerBase = 110,
    .smallBase = 100,
    .readableBase = 60,
    .sizeDivisor = 125,
    .printedPoint = static_cast<double>(PrintDotsPerInch) / PageImageDotsPerInch,
    .instrumentFillers = {u"    ", u"           ", u"   ", u"           ", u"  ", u"            ",
                          u"  "},
    .resultRowsRightAligned = false,
    .heavyRuleAboveSums = true,
};

const VariantStyle &styleOf(PageVariant variant) {
    return variant == PageVariant::PrintedSheet ? PrintedSheetStyle : PageImageStyle;
}

// How far a text keeps from the rules beside it, from the next text on its
// line and from the page's right edge: the narrowest margin of the layout
// itself, that of "Suma" before the rule after column 0. Closer, a figure
// reads as touching the rule.
constexpr int Clearance = 10;

// Design-space geometry of the table. The remark column, designed 460 units
// wide with its border at 4310, runs on to the page's printable edge: the
// width right of the table was empty, and a remark cut at 460 units is
// unreadable. Its border keeps a clearance from the edge, so that a printer
// that loses its outermost pixels still draws it.
constexpr int TableLeft = 170;
constexpr int TableRight = PageScale::DesignWidth - Clearance;
constexpr int TableTop = 2000;
constexpr int TableBottom = 6375;
constexpr int ColumnPitch = 230;
constexpr int BandHeight = 125;
constexpr int CellInset = 30;
// The result rows are drawn one band higher than their row number says,
// because the separator row 33 has no band of its own.
constexpr int ResultRowTop = TableTop - BandHeight;
// The sheet right-aligns the result rows on a pitch of its own.
constexpr int ResultRightEnd = 390;
constexpr int ResultPitch = 225;
// The rule between the last day band and the "Suma" band.
constexpr int SumsRuleY = TableTop + 33 * BandHeight;

// A remark too long for its line is made smaller in steps of half a point on
// paper, and no smaller than is readable there.
constexpr double RemarkStepPoints = 0.5;
constexpr double RemarkReadablePoints = 6.5;
// Two lines of a remark may share this part of their line height: a font's
// line keeps room above its accents and below its descenders, and a row of
// the table is a little lower than two lines of the readable size.
constexpr int SharedLineHeightPart = 16;

// The rules on either side of a column: columns 0 to 15 are one pitch wide,
// the remark column runs to the right border.
int ruleLeftOf(int column) {
    return TableLeft + ColumnPitch * column;
}
int ruleRightOf(int column) {
    return column + 1 < GridModel::ColumnCount ? ruleLeftOf(column + 1) : TableRight;
}

// The band a grid row is drawn in, by its top: bands 0 to 32 for rows 0 to
// 32, and row 33 shares the "Suma" band with row 34.
int bandTopOf(int row) {
    return row <= GridModel::SeparatorRow ? TableTop + BandHeight * row
                                          : ResultRowTop + BandHeight * row;
}

// Where a text may stand, in device pixels: from left to right, and its box
// ending above bottom (a rule or the next line).
struct Room {
    int left;
    int right;
    int bottom;
};

// Which end of a text its designed position fixes: the start of a text
// written from its place, the end of a right-aligned figure.
enum class Anchor { Start, End };

bool fitsIn(const QSize &box, int y, const Room &room) {
    return box.width() <= room.right - room.left && box.height() <= room.bottom - y;
}

// What a text too large for its place may lose. A figure or a caption only
// size, as far as it takes: cut, it would read as another figure. A name is
// drawn no smaller than is readable, and what is still too long is cut with
// "…". A remark takes a second line of its row before it is made smaller,
// at each size; what two lines of the readable size cannot hold is cut.
enum class Fit { Shrink, ShrinkThenCut, TwoLinesThenCut };

// The start of the text up to length, without the blanks it ends in: "…"
// follows the last word, not a gap.
QString startOf(const QString &text, qsizetype length) {
    while (length > 0 && text.at(length - 1).isSpace())
        --length;
    return text.left(length);
}

// The rest of the text from position on, without the blanks it starts with:
// the second line begins with a word.
QString restOf(const QString &text, qsizetype position) {
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    return text.mid(position);
}

// A remark on two lines of its row, the second lineStep below the first.
struct TwoLines {
    QStringList lines;
    int lineStep;
};

// Draws the page's texts in their places. A text that fits its place stands
// where the layout puts it; one that fits only a little to the side (a figure
// over a rule) is moved just so far; one that is too large for its place is
// drawn smaller or on two lines, as its Fit allows.
class PageWriter {
public:
    PageWriter(Canvas &canvas, const PageScale &scale, const VariantStyle &style, int readableSize)
        : m_canvas(canvas), m_scale(scale), m_readableSize(scale.scaleToPage(readableSize)),
          m_remarkStep(printedSize(RemarkStepPoints, style)),
          m_remarkReadable(printedSize(RemarkReadablePoints, style)) {}

    int scaled(int value) const { return m_scale.scaleToPage(value); }
    void fontSize(int points) {
        m_size = scaled(points);
        m_canvas.setFontSize(m_size);
    }
    // A header text written from (x, y) up to the next text on its line or
    // the page's right edge, and above the next line at nextLineY.
    void text(int x, int y, const QString &text, int nextLineY,
              int nextTextX = PageScale::DesignWidth) {
        place(scaled(x), scaled(y), text, Anchor::Start,
              {scaled(x), scaled(nextTextX - Clearance), scaled(nextLineY)}, Fit::ShrinkThenCut);
    }
    // A grid cell's text written from the designed x in the cell's band.
    void cellText(int column, int row, int x, const QString &text) {
        place(scaled(x), scaled(bandTopOf(row)), text, Anchor::Start, cellRoom(column, row),
              fitOfCell(column, row));
    }
    // A grid cell's text whose right end is at rightEnd, in device pixels.
    void rightAlignedCellText(int column, int row, int rightEnd, const QString &text) {
        place(rightEnd - m_canvas.textWidth(text), scaled(bandTopOf(row)), text, Anchor::End,
              cellRoom(column, row), fitOfCell(column, row));
    }
    void rule(int x1, int y1, int x2, int y2) {
        m_canvas.moveTo(scaled(x1), scaled(y1));
        m_canvas.lineTo(scaled(x2), scaled(y2));
    }

private:
    // A size in printed points as the canvas takes it on this page, to a
    // tenth of a point.
    double printedSize(double points, const VariantStyle &style) const {
        return std::round(points * style.printedPoint * m_scale.factor() * 10.0) / 10.0;
    }
    Room cellRoom(int column, int row) const {
        return {scaled(ruleLeftOf(column) + Clearance), scaled(ruleRightOf(column) - Clearance),
                scaled(bandTopOf(row) + BandHeight)};
    }
    // The remarks of the days are free text; the captions, the figures and
    // the observation days' count and share in the remark column are not.
    static Fit fitOfCell(int column, int row) {
        return column == GridModel::RemarkColumn && row >= GridModel::FirstDayRow &&
                       row <= GridModel::SeparatorRow
                   ? Fit::TwoLinesThenCut
                   : Fit::Shrink;
    }
    // The next size to try after size, or size itself where the text may get
    // no smaller.
    double smallerSize(double size, Fit fit) const;

    // x is the text's left end at the current size.
    void place(int x, int y, const QString &text, Anchor anchor, const Room &room, Fit fit);
    // The text on two lines from x to the room's right end at the current
    // size, broken after a word where one fits and within one where none
    // does; with cutSecond the second line is cut where it does not fit.
    // Nothing where the room is too low for two lines, or where the text is
    // too long for them and not to be cut.
    std::optional<TwoLines> twoLines(const QString &text, int x, int y, const Room &room,
                                     bool cutSecond);
    // The length of the longest start of the text that, closed by suffix, is
    // at most width pixels wide in the current font; -1 when not even the
    // suffix alone is.
    qsizetype longestStart(const QString &text, int width, const QString &suffix);
    // The longest start of the text that, closed by "…", is at most width
    // pixels wide in the current font; empty when not even "…" is.
    QString cut(const QString &text, int width);

    Canvas &m_canvas;
    const PageScale &m_scale;
    int m_readableSize;
    double m_remarkStep;
    double m_remarkReadable;
    int m_size = 0;
};

double PageWriter::smallerSize(double size, Fit fit) const {
    switch (fit) {
    case Fit::Shrink:
        // Size 1 is the smallest a canvas has.
        return size > 1 ? size - 1 : size;
    case Fit::ShrinkThenCut:
        return size > std::min(m_readableSize, m_size) ? size - 1 : size;
    case Fit::TwoLinesThenCut:
        break;
    }
    const double readable = std::min(m_remarkReadable, static_cast<double>(m_size));
    return std::max(readable, std::round((size - m_remarkStep) * 10.0) / 10.0);
}

void PageWriter::place(int x, int y, const QString &text, Anchor anchor, const Room &room,
                       Fit fit) {
    // An empty text shows nothing, wherever it stands.
    if (text.isEmpty()) {
        m_canvas.textOut(x, y, text);
        return;
    }
    QString shown = text;
    QSize box = m_canvas.textSize(shown);
    const int fixedEnd = anchor == Anchor::Start ? x : x + box.width();
    // Blanks at the end show nothing: they go before anything else does.
    if (!fitsIn(box, y, room)) {
        shown = startOf(text, text.size());
        box = m_canvas.textSize(shown);
    }
    const bool mayTakeTwoLines = fit == Fit::TwoLinesThenCut;
    std::optional<TwoLines> lines;
    double size = m_size;
    while (!fitsIn(box, y, room)) {
        if (mayTakeTwoLines && (lines = twoLines(shown, fixedEnd, y, room, false)))
            break;
        const double smaller = smallerSize(size, fit);
        if (smaller == size)
            break;
        size = smaller;
        m_canvas.setFontSize(size);
        box = m_canvas.textSize(shown);
    }
    if (!lines && box.width() > room.right - room.left && mayTakeTwoLines)
        lines = twoLines(shown, fixedEnd, y, room, true);
    if (lines) {
        m_canvas.textLinesOut(fixedEnd, y, lines->lineStep, lines->lines);
    } else {
        if (box.width() > room.right - room.left) {
            // Cut where the place ends, seen from the text's fixed end, so
            // that the start of a cut remark stays in line with the others.
            const int from = std::clamp(fixedEnd, room.left, room.right);
            shown = cut(shown, anchor == Anchor::Start ? room.right - from : from - room.left);
            box = m_canvas.textSize(shown);
        }
        const int left = anchor == Anchor::Start ? fixedEnd : fixedEnd - box.width();
        m_canvas.textOut(std::clamp(left, room.left, std::max(room.left, room.right - box.width())),
                         y, shown);
    }
    if (size != m_size)
        m_canvas.setFontSize(m_size);
}

std::optional<TwoLines> PageWriter::twoLines(const QString &text, int x, int y, const Room &room,
                                             bool cutSecond) {
    // The first line at the top of the row, the second at its bottom, or
    // right below the first where the row has room for more.
    const int lineHeight = m_canvas.textSize(text).height();
    const int lineStep = std::min(lineHeight, room.bottom - y - lineHeight);
    if (lineStep < lineHeight - lineHeight / SharedLineHeightPart)
        return std::nullopt;
    const int width = room.right - std::clamp(x, room.left, room.right);
    const qsizetype fitting = longestStart(text, width, QString());
    if (fitting <= 0 || fitting >= text.size())
        return std::nullopt;
    const auto fits = [&](const QString &line) { return m_canvas.textSize(line).width() <= width; };
    // After the last word that fits whole, unless the first word alone is
    // too long for the line.
    qsizetype wordBreak = fitting;
    while (wordBreak > 0 && !text.at(wordBreak).isSpace())
        --wordBreak;
    for (const qsizetype lineBreak : {wordBreak, fitting}) {
        const QString first = startOf(text, lineBreak);
        if (first.isEmpty())
            continue;
        const QString second = restOf(text, lineBreak);
        if (fits(second))
            return TwoLines{{first, second}, lineStep};
        // What two lines cannot hold is cut at the end of the second.
        if (cutSecond)
            return TwoLines{{first, cut(second, width)}, lineStep};
    }
    return std::nullopt;
}

qsizetype PageWriter::longestStart(const QString &text, int width, const QString &suffix) {
    const auto fits = [&](qsizetype length) {
        return m_canvas.textSize(startOf(text, length) + suffix).width() <= width;
    };
    if (!fits(0))
        return -1;
    if (fits(text.size()))
        return text.size();
    // Found by halving: widths grow with the length, near enough, and the
    // one taken is measured to fit.
    qsizetype fitting = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fitting > 1) {
        const qsizetype middle = fitting + (tooLong - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooLong = middle;
    }
    // A letter beyond the Basic Multilingual Plane is not split in two.
    if (fitting > 0 && text.at(fitting - 1).isHighSurrogate())
        --fitting;
    return fitting;
}

QString PageWriter::cut(const QString &text, int width) {
    const QString ellipsis = QStringLiteral("…");
    const qsizetype fitting = longestStart(text, width, ellipsis);
    if (fitting < 0)
        return {};
    return startOf(text, fitting) + ellipsis;
}

QString joined(std::initializer_list<QStringView> parts) {
    QString text;
    for (const QStringView part : parts)
        text += part;
    return text;
}

QString instrumentLine(const PageContent &content, const VariantStyle &style) {
    const HeaderLabels &l = content.labels;
    const ProtocolHeader &h = content.header;
    const auto &f = style.instrumentFillers;
    return joined({l[ProtocolHeader::Instrument], f[0], h[ProtocolHeader::Instrument], f[1],
                   l[ProtocolHeader::Aperture], f[2], h[ProtocolHeader::Aperture], f[3],
                   l[ProtocolHeader::FocalLength], f[4], h[ProtocolHeader::FocalLength], f[5],
                   l[ProtocolHeader::Eyepiece], f[6], h[ProtocolHeader::Eyepiece]});
}

QStringView observer(const ProtocolHeader &header, int number) {
    return header.values[ProtocolHeader::Observer1 + number - 1];
}

// Observers 1 to 4, each closed by " , " and the last by " ,".
QString observersLine1(const ProtocolHeader &header) {
    return joined({observer(header, 1), u" , ", observer(header, 2), u" , ", observer(header, 3),
                   u" , ", observer(header, 4), u" ,"});
}

// Observers 5 to 9 joined by " , ".
QString observersLine2(const ProtocolHeader &header) {
    return joined({observer(header, 5), u" , ", observer(header, 6), u" , ", observer(header, 7),
                   u" , ", observer(header, 8), u" , ", observer(header, 9)});
}

// The second line is worth printing only when observer 5 has a name: an empty
// observer 5 puts the line's first comma at position 2, counted from 1.
bool showsObserversLine2(const QString &line2) {
    const qsizetype firstComma = line2.indexOf(u',') + 1;
    return firstComma >= 3;
}

} // namespace

void drawProtocolPage(Canvas &canvas, const PageScale &scale, PageVariant variant,
                      const PageContent &content) {
    const VariantStyle &style = styleOf(variant);
    const int titleSize = style.titleBase * 100 / style.sizeDivisor;
    const int monthYearSize = style.monthYearBase * 100 / style.sizeDivisor;
    const int headerSize = style.headerBase * 100 / style.sizeDivisor;
    const int smallSize = style.smallBase * 100 / style.sizeDivisor;
    const int readableSize = style.readableBase * 100 / style.sizeDivisor;

    const HeaderLabels &l = content.labels;
    const ProtocolHeader &h = content.header;
    const GridModel &grid = content.grid;
    PageWriter page(canvas, scale, style, readableSize);

    canvas.setFontName(QStringLiteral("MS sans serif"));
    canvas.setFontColor(Qt::black);

    // Each size is set just before the first text that needs it. A text ends
    // above the next line, and before the next text on its line or else
    // before the page's edge.
    page.fontSize(titleSize);
    page.text(800, 200, QStringLiteral("Protokol o zakreslování slunečních skvrn "), 500);
    page.fontSize(headerSize);
    page.text(200, 500, l[ProtocolHeader::StationName], 680, 1200);
    page.text(1200, 500, h[ProtocolHeader::StationName], 680, 3100);
    page.text(3100, 500, l[ProtocolHeader::StationNumber], 680, 3800);
    page.text(3800, 500, h[ProtocolHeader::StationNumber], 680);
    page.text(200, 680, l[ProtocolHeader::StationAddress], 860, 1200);
    page.text(1200, 680, h[ProtocolHeader::StationAddress], 860);
    page.text(200, 860, l[ProtocolHeader::Contact], 1020, 1200);
    page.text(1200, 860, h[ProtocolHeader::Contact], 1020);
    page.text(200, 1040, l[ProtocolHeader::Month], 1280, 1200);
    page.text(2200, 1040, l[ProtocolHeader::Year], 1280, 2800);
    page.fontSize(monthYearSize);
    page.text(1200, 1020, h[ProtocolHeader::Month], 1280, 2200);
    page.text(2800, 1020, h[ProtocolHeader::Year], 1280);
    page.fontSize(headerSize);
    page.text(200, 1280, instrumentLine(content, style), 1430);
    page.text(200, 1430, l[ProtocolHeader::Method], 1600, 900);
    page.text(900, 1430, h[ProtocolHeader::Method], 1600);
    const QString line2 = observersLine2(h);
    const bool showsLine2 = showsObserversLine2(line2);
    const int belowLine1 = showsLine2 ? 1720 : TableTop;
    page.text(200, 1600, QStringLiteral("Pozorovatelé: "), belowLine1, 1000);
    page.text(1000, 1600, observersLine1(h), belowLine1);
    page.fontSize(smallSize);
    if (showsLine2)
        page.text(1000, 1720, line2, TableTop);

    // Rows 0 to 33 as they stand, empty cells and days the month lacks
    // included; row 33 lands in the band of the "Suma" row and is normally empty.
    for (int row = 0; row <= GridModel::SeparatorRow; ++row)
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            page.cellText(column, row, ruleLeftOf(column) + CellInset, grid.text(column, row));

    for (int row = GridModel::SumRow; row <= GridModel::AverageRow; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column) {
            const QString &text = grid.text(column, row);
            if (style.resultRowsRightAligned)
                page.rightAlignedCellText(
                    column, row, scale.scaleToPage(ResultRightEnd + ResultPitch * column), text);
            else
                page.cellText(column, row, ruleLeftOf(column) + CellInset, text);
        }
    }

    const int savedPenWidth = canvas.penWidth();
    canvas.setPenWidth(scale.scaleToPage(1));
    canvas.setPenColor(Qt::black);
    for (int i = 0; i < GridModel::ColumnCount; ++i) {
        const int x = ruleLeftOf(i);
        page.rule(x, TableTop, x, TableBottom);
    }
    page.rule(TableRight, TableTop, TableRight, TableBottom);
    for (int i = 1; i <= GridModel::RowCount; ++i) {
        const int y = ResultRowTop + BandHeight * i;
        page.rule(TableLeft, y, TableRight, y);
    }
    if (style.heavyRuleAboveSums) {
        canvas.setPenWidth(scale.scaleToPage(3));
        page.rule(TableLeft, SumsRuleY, TableRight, SumsRuleY);
    }
    canvas.setPenWidth(savedPenWidth);
}

PageContent pageContent(const ProtocolSheet &sheet) {
    return {ProtocolSheet::labels(), sheet.header(), sheet.grid()};
}
