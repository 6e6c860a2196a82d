// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewcharts.h"

#include "overview/chartaxes.h"
#include "platform/error.h"
#include "platform/formstyle.h"

#include <QBuffer>
#include <QChart>
#include <QColor>
#include <QDateTimeAxis>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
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
    axis->setLabelFormat(QStringLiteral("%.0f"));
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

// Adds the lines and their axes, replacing what the chart showed.
void fill(QChart *chart, const ChartData &data, QAbstractAxis *xAxis) {
    clearChart(chart);
    const QList<QLineSeries *> series = lineSeries(data.lines);
    chart->addAxis(xAxis, Qt::AlignBottom);
    QValueAxis *yAxis = valueAxis(data.values, QStringLiteral("r"));
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QLineSeries *s : series) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
        // After adding: the chart's theme sets its own, larger markers. Small
        // ones keep years of months apart, and a lone month still shows.
        s->setMarkerSize(MarkerSize);
    }
    // Past a dozen lines the legend's names no longer fit beside each other.
    chart->legend()->setVisible(!series.isEmpty() && series.size() <= MaxLegendEntries);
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
}

void fillTimeChart(QChart *chart, const TimeChartData &data) {
    fill(chart, data, timeAxis(data));
}

void fillHemisphereChart(QChart *chart, const TimeChartData &data) {
    fill(chart, data, timeAxis(data));
    // The two halves are what is compared: each has its colour, and each
    // station its kind of line.
    static constexpr std::array<Qt::PenStyle, 4> styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine};
    const QList<QAbstractSeries *> series = chart->series();
    for (qsizetype i = 0; i < series.size(); ++i) {
        auto *line = static_cast<QLineSeries *>(series[i]);
        QPen pen = line->pen();
        pen.setColor(i % 2 == 0 ? NorthColour : SouthColour);
        pen.setStyle(styles[std::size_t(i / 2) % styles.size()]);
        line->setPen(pen);
        line->setColor(pen.color());
    }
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
