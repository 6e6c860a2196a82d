#include "printout/protocolpage.h"

#include "printout/canvas.h"
#include "printout/pagescale.h"

#include <QColor>
#include <QStringView>

#include <array>
#include <initializer_list>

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
    int sizeDivisor;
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
    .sizeDivisor = 1000,
    .instrumentFillers = {u" ", u"     ", u" ", u"     ", u" ", u"     ", u"  "},
    .resultRowsRightAligned = true,
    .heavyRuleAboveSums = false,
};

// The image's canvas converts points at 96 dpi rather than the printer's, so
// its sizes are about eight times the sheet's.
constexpr VariantStyle PageImageStyle{
    .titleBase = 200,
    .monthYearBase = 160,
    .headerBase = 110,
    .smallBase = 100,
    .sizeDivisor = 125,
    .instrumentFillers = {u"    ", u"           ", u"   ", u"           ", u"  ", u"            ",
                          u"  "},
    .resultRowsRightAligned = false,
    .heavyRuleAboveSums = true,
};

const VariantStyle &styleOf(PageVariant variant) {
    return variant == PageVariant::PrintedSheet ? PrintedSheetStyle : PageImageStyle;
}

// Design-space geometry of the table.
constexpr int TableLeft = 170;
constexpr int TableRight = 4310;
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

class PageWriter {
public:
    PageWriter(Canvas &canvas, const PageScale &scale) : m_canvas(canvas), m_scale(scale) {}

    int scaled(int value) const { return m_scale.scaleToPage(value); }
    void fontSize(int points) { m_canvas.setFontSize(scaled(points)); }
    void text(int x, int y, const QString &text) { m_canvas.textOut(scaled(x), scaled(y), text); }
    void rule(int x1, int y1, int x2, int y2) {
        m_canvas.moveTo(scaled(x1), scaled(y1));
        m_canvas.lineTo(scaled(x2), scaled(y2));
    }

private:
    Canvas &m_canvas;
    const PageScale &m_scale;
};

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

    const HeaderLabels &l = content.labels;
    const ProtocolHeader &h = content.header;
    const GridModel &grid = content.grid;
    PageWriter page(canvas, scale);

    canvas.setFontName(QStringLiteral("MS sans serif"));
    canvas.setFontColor(Qt::black);

    // Each size is set just before the first text that needs it.
    page.fontSize(titleSize);
    page.text(800, 200, QStringLiteral("Protokol o zakreslování slunečních skvrn "));
    page.fontSize(headerSize);
    page.text(200, 500, l[ProtocolHeader::StationName]);
    page.text(1200, 500, h[ProtocolHeader::StationName]);
    page.text(3100, 500, l[ProtocolHeader::StationNumber]);
    page.text(3800, 500, h[ProtocolHeader::StationNumber]);
    page.text(200, 680, l[ProtocolHeader::StationAddress]);
    page.text(1200, 680, h[ProtocolHeader::StationAddress]);
    page.text(200, 860, l[ProtocolHeader::Contact]);
    page.text(1200, 860, h[ProtocolHeader::Contact]);
    page.text(200, 1040, l[ProtocolHeader::Month]);
    page.text(2200, 1040, l[ProtocolHeader::Year]);
    page.fontSize(monthYearSize);
    page.text(1200, 1020, h[ProtocolHeader::Month]);
    page.text(2800, 1020, h[ProtocolHeader::Year]);
    page.fontSize(headerSize);
    page.text(200, 1280, instrumentLine(content, style));
    page.text(200, 1430, l[ProtocolHeader::Method]);
    page.text(900, 1430, h[ProtocolHeader::Method]);
    page.text(200, 1600, QStringLiteral("Pozorovatelé: "));
    page.text(1000, 1600, observersLine1(h));
    page.fontSize(smallSize);
    const QString line2 = observersLine2(h);
    if (showsObserversLine2(line2))
        page.text(1000, 1720, line2);

    // Rows 0 to 33 as they stand, empty cells and days the month lacks
    // included; row 33 lands in the band of the "Suma" row and is normally empty.
    for (int row = 0; row <= GridModel::SeparatorRow; ++row)
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            page.text(TableLeft + CellInset + ColumnPitch * column, TableTop + BandHeight * row,
                      grid.text(column, row));

    for (int row = GridModel::SumRow; row <= GridModel::AverageRow; ++row) {
        const int y = scale.scaleToPage(ResultRowTop + BandHeight * row);
        for (int column = 0; column < GridModel::ColumnCount; ++column) {
            const QString &text = grid.text(column, row);
            if (style.resultRowsRightAligned) {
                const int rightEnd = scale.scaleToPage(ResultRightEnd + ResultPitch * column);
                canvas.textOut(rightEnd - canvas.textWidth(text), y, text);
            } else {
                canvas.textOut(scale.scaleToPage(TableLeft + CellInset + ColumnPitch * column), y,
                               text);
            }
        }
    }

    const int savedPenWidth = canvas.penWidth();
    canvas.setPenWidth(scale.scaleToPage(1));
    canvas.setPenColor(Qt::black);
    for (int i = 0; i < GridModel::ColumnCount; ++i) {
        const int x = TableLeft + ColumnPitch * i;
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
