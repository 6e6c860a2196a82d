// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewcharts.h"

#include "overviewwindow/chartaxes.h"
#include "platform/error.h"
#include "platform/formstyle.h"
#include "platform/textint.h"

#include <QBuffer>
#include <QChart>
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
#include <map>

namespace {

constexpr int AxisFontPixels = 13;
constexpr int TitleFontPixels = 16;
constexpr qreal MarkerSize = 5;
constexpr qsizetype MaxLegendEntries = 12;

} // namespace

const QColor NorthColour{32, 120, 200};
const QColor SouthColour{225, 110, 20};

namespace {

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

QValueAxis *valueAxis(double largest, const QString &title) {
    const ValueAxisPlan plan = valueAxisPlan(largest);
    auto *axis = new QValueAxis;
    axis->setRange(0, plan.max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(plan.interval);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    styleAxis(axis, title);
    return axis;
}

// The middle of the month, where its mean belongs.
qreal monthTime(const OverviewRow &row) {
    return qreal(QDateTime(QDate(row.year, row.month, 15), QTime(12, 0)).toMSecsSinceEpoch());
}

QDateTimeAxis *timeAxis(const std::vector<OverviewRow> &rows) {
    int first = 0;
    int last = 0;
    if (rows.empty()) {
        const QDate today = QDate::currentDate();
        first = monthIndex(today.year(), 1);
        last = monthIndex(today.year(), 12);
    } else {
        first = last = monthIndex(rows.front().year, rows.front().month);
        for (const OverviewRow &row : rows) {
            first = std::min(first, monthIndex(row.year, row.month));
            last = std::max(last, monthIndex(row.year, row.month));
        }
    }
    const TimeAxisPlan plan = timeAxisPlan(first, last);
    auto *axis = new QDateTimeAxis;
    axis->setRange(plan.min, plan.max);
    axis->setTickCount(plan.tickCount);
    axis->setFormat(plan.format);
    styleAxis(axis,
              plan.stepMonths % 12 == 0 ? QStringLiteral("Rok") : QStringLiteral("Měsíc/rok"));
    // Without a protocol there is no time to show; the axis stands bare.
    axis->setLabelsVisible(!rows.empty());
    return axis;
}

// The rows of each station number, station numbers in numeric order where
// they are numbers.
struct Station {
    QString number;
    QString name;
    std::vector<const OverviewRow *> rows;
};

std::vector<Station> stations(const std::vector<OverviewRow> &rows) {
    std::map<QString, Station> byNumber;
    for (const OverviewRow &row : rows) {
        Station &station = byNumber[row.stationNumber.trimmed()];
        station.number = row.stationNumber.trimmed();
        // The rows are in time order: the name is the newest one.
        if (!row.stationName.trimmed().isEmpty())
            station.name = row.stationName.trimmed();
        station.rows.push_back(&row);
    }
    std::vector<Station> list;
    for (auto &entry : byNumber)
        list.push_back(std::move(entry.second));
    std::stable_sort(list.begin(), list.end(), [](const Station &a, const Station &b) {
        int x = 0;
        int y = 0;
        const bool xNumber = tryTextToInt(a.number, x);
        const bool yNumber = tryTextToInt(b.number, y);
        if (xNumber != yNumber)
            return xNumber;
        return xNumber ? x < y : a.number < b.number;
    });
    return list;
}

QString stationLabel(const Station &station) {
    QString label = station.number.isEmpty() ? QStringLiteral("bez čísla") : station.number;
    if (!station.name.isEmpty()) {
        constexpr int MaxName = 28;
        QString name = station.name;
        if (name.size() > MaxName)
            name = name.left(MaxName - 1).trimmed() + QStringLiteral("…");
        label += QStringLiteral(" ") + name;
    }
    return label;
}

QLineSeries *lineSeries(const QString &name) {
    auto *series = new QLineSeries;
    series->setName(name);
    series->setPointsVisible(true);
    return series;
}

// Adds the series and its axes; the largest value sets the value axis.
void attach(QChart *chart, const QList<QLineSeries *> &series, QAbstractAxis *xAxis, double largest,
            const QString &valueTitle) {
    chart->addAxis(xAxis, Qt::AlignBottom);
    QValueAxis *yAxis = valueAxis(largest, valueTitle);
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

void fillMonthlyChart(QChart *chart, const std::vector<OverviewRow> &rows) {
    clearChart(chart);
    QList<QLineSeries *> series;
    double largest = 0;
    for (const Station &station : stations(rows)) {
        QLineSeries *line = lineSeries(stationLabel(station));
        for (const OverviewRow *row : station.rows) {
            if (const std::optional<double> r = row->means[MeanR]) {
                line->append(monthTime(*row), *r);
                largest = std::max(largest, *r);
            }
        }
        if (line->count() > 0)
            series << line;
        else
            delete line;
    }
    attach(chart, series, timeAxis(rows), largest, QStringLiteral("r"));
}

void fillHemisphereChart(QChart *chart, const std::vector<OverviewRow> &rows) {
    clearChart(chart);
    QList<QLineSeries *> series;
    double largest = 0;
    for (const Station &station : stations(rows)) {
        const QString label = stationLabel(station);
        QLineSeries *north = lineSeries(QStringLiteral("r Nor. ") + label);
        QLineSeries *south = lineSeries(QStringLiteral("r Sou. ") + label);
        for (const OverviewRow *row : station.rows) {
            if (const std::optional<double> r = row->means[MeanRNorth]) {
                north->append(monthTime(*row), *r);
                largest = std::max(largest, *r);
            }
            if (const std::optional<double> r = row->means[MeanRSouth]) {
                south->append(monthTime(*row), *r);
                largest = std::max(largest, *r);
            }
        }
        if (north->count() > 0 || south->count() > 0) {
            series << north << south;
        } else {
            delete north;
            delete south;
        }
    }
    attach(chart, series, timeAxis(rows), largest, QStringLiteral("r"));
    // The two halves are what is compared: each has its colour, and each
    // station its kind of line.
    static constexpr std::array<Qt::PenStyle, 4> styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine};
    for (qsizetype i = 0; i < series.size(); ++i) {
        QPen pen = series[i]->pen();
        pen.setColor(i % 2 == 0 ? NorthColour : SouthColour);
        pen.setStyle(styles[std::size_t(i / 2) % styles.size()]);
        series[i]->setPen(pen);
        series[i]->setColor(pen.color());
    }
}

void fillDayChart(QChart *chart, const std::vector<QPointF> &days, int lastDay) {
    clearChart(chart);
    QList<QLineSeries *> series;
    double largest = 0;
    if (!days.empty()) {
        QLineSeries *line = lineSeries(QStringLiteral("r"));
        for (const QPointF &day : days) {
            line->append(day);
            largest = std::max(largest, day.y());
        }
        series << line;
    }
    auto *dayAxis = new QValueAxis;
    dayAxis->setRange(0.5, lastDay + 0.5);
    dayAxis->setTickType(QValueAxis::TicksDynamic);
    dayAxis->setTickAnchor(1);
    dayAxis->setTickInterval(1);
    dayAxis->setLabelFormat(QStringLiteral("%.0f"));
    styleAxis(dayAxis, QStringLiteral("Den"));
    attach(chart, series, dayAxis, largest, QStringLiteral("r"));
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
