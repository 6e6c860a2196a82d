// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewcharts.h"

#include "overview/chartaxes.h"
#include "platform/error.h"
#include "platform/formstyle.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QColor>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

constexpr int AxisFontPixels = 13;
constexpr int TitleFontPixels = 16;
constexpr qreal MarkerSize = 5;
constexpr qsizetype MaxLegendEntries = 12;

const QColor NorthColour{32, 120, 200};
const QColor SouthColour{225, 110, 20};

// The colours of the stations, where each has lines of its own (up to
// MaxStationLines of them): dark enough for thin lines on white, apart from
// each other.
const std::array<QColor, 10> StationColours = {
    QColor{32, 120, 200}, QColor{215, 90, 20}, QColor{40, 150, 60},  QColor{150, 60, 170},
    QColor{190, 40, 60},  QColor{120, 90, 40}, QColor{20, 150, 150}, QColor{90, 90, 90},
    QColor{200, 80, 160}, QColor{150, 150, 20}};
static_assert(StationColours.size() >= std::size_t(MaxStationLines));
constexpr qreal StepLineWidth = 2.5;
constexpr qreal ReferenceLineWidth = 2;
constexpr qreal NetworkLineWidth = 2.5;

// Half way to white.
QColor paler(const QColor &colour) {
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

void clearChart(QChart *chart) {
    chart->removeAllSeries();
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void styleAxis(QAbstractAxis *axis, const QString &title) {
    axis->setLabelsFont(formstyle::font(AxisFontPixels));
    axis->setTitleFont(formstyle::font(AxisFontPixels));
    axis->setTitleText(title);
    axis->setLabelsColor(Qt::black);
    axis->setTitleBrush(Qt::black);
}

QValueAxis *valueAxis(const ValueAxisPlan &plan, const QString &title) {
    auto *axis = new QValueAxis;
    axis->setRange(0, plan.max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(plan.interval);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(plan.decimals));
    styleAxis(axis, title);
    return axis;
}

QDateTimeAxis *timeAxis(const TimeChartData &data) {
    auto *axis = new QDateTimeAxis;
    axis->setRange(data.time.min, data.time.max);
    axis->setTickCount(data.time.tickCount);
    axis->setFormat(data.time.format);
    styleAxis(axis, data.timeTitle);
    axis->setLabelsVisible(data.timeLabelled);
    return axis;
}

// What fill put in the chart: the series of the lines and of the bands, in
// the data's order.
struct Drawn {
    QList<QLineSeries *> lines;
    QList<QAreaSeries *> bands;
};

QList<QLineSeries *> lineSeries(const std::vector<ChartLine> &lines) {
    QList<QLineSeries *> list;
    for (const ChartLine &line : lines) {
        auto *series = new QLineSeries;
        series->setName(line.name);
        series->setPointsVisible(true);
        series->append(line.points);
        list << series;
    }
    return list;
}

QAreaSeries *bandSeries(const ChartBand &band) {
    auto *area = new QAreaSeries;
    area->setName(band.name);
    auto *upper = new QLineSeries(area);
    auto *lower = new QLineSeries(area);
    upper->append(band.upper);
    lower->append(band.lower);
    area->setUpperSeries(upper);
    area->setLowerSeries(lower);
    return area;
}

// The legend's names side by side below the chart while they fit its width;
// in a column beside it when they do not, but the column fits its height:
// each name whole where there is room. Where there is none either way, the
// names below are cut, and each is whole in its tooltip. A name of several
// lines is in the legend once.
void placeLegend(QChart *chart, const ChartData &data) {
    // The size a chart is laid out in: its own once it has been shown, a
    // window's of the smallest screen before.
    const QSizeF size = chart->size().width() > 0 ? chart->size() : QSizeF(1000, 300);
    QLegend *legend = chart->legend();
    legend->setShowToolTips(true);
    const QFontMetricsF metrics(legend->font());
    QSet<QString> names;
    for (const ChartBand &band : data.bands)
        names.insert(band.name);
    for (const ChartLine &line : data.lines)
        names.insert(line.name);
    // A marker's square and the room about it, as Qt lays them out: beside
    // each other, and one below the other.
    qreal wide = 0;
    for (const QString &name : std::as_const(names))
        wide += metrics.horizontalAdvance(name) + 3 * metrics.height();
    const qreal high = qreal(names.size()) * 1.6 * metrics.height();
    // The title and the margins above and below the column.
    const qreal room = size.height() - 3 * metrics.height();
    legend->setAlignment(wide > size.width() && high <= room ? Qt::AlignRight : Qt::AlignBottom);
}

// Adds the bands, the lines and their axes, replacing what the chart showed.
// The bands are drawn first, below the lines, each in a pale tint of its
// line's colour, set by tintBands once the lines have theirs.
Drawn fill(QChart *chart, const ChartData &data, QAbstractAxis *xAxis) {
    clearChart(chart);
    Drawn drawn;
    drawn.lines = lineSeries(data.lines);
    chart->addAxis(xAxis, Qt::AlignBottom);
    QValueAxis *yAxis = valueAxis(data.values, data.valueTitle);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Decimals with the comma, in the chart's Czech; whole numbers as they
    // are, since Czech would part the thousands with a space.
    chart->setLocalizeNumbers(data.values.decimals > 0);
    for (const ChartBand &band : data.bands) {
        QAreaSeries *area = bandSeries(band);
        chart->addSeries(area);
        area->attachAxis(xAxis);
        area->attachAxis(yAxis);
        drawn.bands << area;
    }
    for (QLineSeries *s : drawn.lines) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
        // After adding: the chart's theme sets its own, larger markers. Small
        // ones keep years of months apart, and a lone month still shows.
        s->setMarkerSize(MarkerSize);
    }
    // Past a dozen lines the legend's names no longer fit beside each other.
    const qsizetype entries = drawn.lines.size() + drawn.bands.size();
    chart->legend()->setVisible(entries > 0 && entries <= MaxLegendEntries);
    placeLegend(chart, data);
    return drawn;
}

// The network's mean is drawn broad over its band, without markers; the band takes the
// line's colour, pale, and no edge.
void tintBands(const ChartData &data, const Drawn &drawn) {
    constexpr int BandAlpha = 90;
    for (qsizetype i = 0; i < drawn.bands.size(); ++i) {
        const ChartBand &band = data.bands[std::size_t(i)];
        QLineSeries *line = drawn.lines.value(band.line);
        if (!line)
            continue;
        // Its markers would hide the band's months under a row of dots.
        QPen pen = line->pen();
        pen.setWidthF(NetworkLineWidth);
        line->setPen(pen);
        line->setPointsVisible(false);
        QColor tint = pen.color();
        tint.setAlpha(BandAlpha);
        drawn.bands[i]->setBrush(tint);
        drawn.bands[i]->setPen(Qt::NoPen);
    }
}

} // namespace

void styleChart(QChart *chart, const QString &title) {
    chart->setTitle(title);
    chart->setTitleFont(formstyle::font(TitleFontPixels));
    chart->setTitleBrush(Qt::black);
    chart->setBackgroundBrush(formstyle::FormColour);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setFont(formstyle::font(AxisFontPixels));
    chart->legend()->setLabelColor(Qt::black);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(6, 6, 12, 6));
    chart->setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
}

void fillTimeChart(QChart *chart, const TimeChartData &data) {
    const Drawn drawn = fill(chart, data, timeAxis(data));
    // A colour of its own for each station; the theme's five would repeat.
    for (qsizetype i = 0; i < drawn.lines.size(); ++i) {
        QPen pen = drawn.lines[i]->pen();
        pen.setColor(StationColours[std::size_t(i) % StationColours.size()]);
        drawn.lines[i]->setPen(pen);
        drawn.lines[i]->setColor(pen.color());
    }
    tintBands(data, drawn);
}

void fillHemisphereChart(QChart *chart, const TimeChartData &data) {
    const Drawn drawn = fill(chart, data, timeAxis(data));
    // The two halves are what is compared: each has its colour, and each
    // station its kind of line.
    static constexpr std::array<Qt::PenStyle, 4> styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine};
    for (qsizetype i = 0; i < drawn.lines.size(); ++i) {
        QLineSeries *line = drawn.lines[i];
        QPen pen = line->pen();
        pen.setColor(i % 2 == 0 ? NorthColour : SouthColour);
        pen.setStyle(styles[std::size_t(i / 2) % styles.size()]);
        line->setPen(pen);
        line->setColor(pen.color());
    }
    tintBands(data, drawn);
}

void fillComparisonChart(QChart *chart, const TimeChartData &data, ComparisonStyle style) {
    const Drawn lines = fill(chart, data, timeAxis(data));
    QSet<QString> named;
    qsizetype entries = lines.bands.size();
    for (qsizetype i = 0; i < lines.lines.size(); ++i) {
        const ChartLine &line = data.lines[std::size_t(i)];
        QLineSeries *drawn = lines.lines[i];
        QPen pen = drawn->pen();
        if (line.station >= 0)
            pen.setColor(StationColours[std::size_t(line.station) % StationColours.size()]);
        // The reference is a line without markers, so that the station's own
        // points stand out where the two lie close: dashed for the
        // international number, broad for the year's level.
        if (line.reference) {
            drawn->setPointsVisible(false);
            if (style == ComparisonStyle::DashedReference) {
                // Paler too, so that its square in the legend differs from
                // the station's own.
                pen.setStyle(Qt::DashLine);
                pen.setWidthF(ReferenceLineWidth);
                pen.setColor(paler(pen.color()));
            } else {
                pen.setWidthF(StepLineWidth);
            }
        }
        drawn->setPen(pen);
        drawn->setColor(pen.color());
        // A step line broken by a year without k is several lines of one
        // name: the legend names it once.
        const bool repeated = named.contains(line.name);
        named.insert(line.name);
        entries += repeated ? 0 : 1;
        const QList<QLegendMarker *> markers = chart->legend()->markers(drawn);
        for (QLegendMarker *marker : markers)
            marker->setVisible(!repeated);
    }
    tintBands(data, lines);
    chart->legend()->setVisible(entries > 0 && entries <= MaxLegendEntries);
}

void fillDayChart(QChart *chart, const DayChartData &data) {
    auto *dayAxis = new QValueAxis;
    dayAxis->setRange(0.5, data.lastDay + 0.5);
    dayAxis->setTickType(QValueAxis::TicksDynamic);
    dayAxis->setTickAnchor(1);
    dayAxis->setTickInterval(1);
    dayAxis->setLabelFormat(QStringLiteral("%.0f"));
    styleAxis(dayAxis, QStringLiteral("Den"));
    fill(chart, data, dayAxis);
    // One line needs no legend.
    chart->legend()->setVisible(false);
}

QByteArray chartPng(QWidget *view) {
    constexpr int Scale = 2;
    QImage image(view->size() * Scale, QImage::Format_RGB32);
    // A picture that cannot be made (no memory for it, a view of no size)
    // would be saved as an empty file in place of the user's.
    if (image.isNull())
        throw ProtokolError(QStringLiteral("Obrázek grafu o rozměrech %1 × %2 bodů nelze vytvořit")
                                .arg(view->width() * Scale)
                                .arg(view->height() * Scale));
    image.setDevicePixelRatio(Scale);
    image.fill(formstyle::FormColour);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        view->render(&painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw ProtokolError(QStringLiteral("Graf nelze převést na obrázek PNG"));
    return bytes;
}

QByteArray chartSvg(QWidget *view, const QString &title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view->size());
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Protokol – přehled pozorování"));
    {
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        view->render(&painter);
    }
    return bytes;
}
