// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/paintercanvas.h"

#include "platform/bundledfonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cmath>

QString PainterCanvas::substituteFamily(const QString &name) {
    // DejaVu Sans is a plain sans serif that every Debian desktop carries; it
    // runs a little wider than the Windows face, which the page's generous
    // columns absorb.
    if (name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return name;
}

int PainterCanvas::pointsToPixels(double points, int dotsPerInch) {
    const double pixels = points * dotsPerInch / 72.0;
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

PainterCanvas::PainterCanvas(QPainter &painter, int dotsPerInch, Glyphs glyphs)
    : m_painter(painter), m_dotsPerInch(dotsPerInch), m_font(painter.font()) {
    useBundledFonts();
    m_font.setPixelSize(pointsToPixels(8, m_dotsPerInch));
    if (glyphs == Glyphs::Outlines)
        m_font.setHintingPreference(QFont::PreferNoHinting);
}

void PainterCanvas::setFontName(const QString &name) {
    m_font.setFamily(substituteFamily(name));
}

void PainterCanvas::setFontColor(const QColor &color) {
    m_fontColor = color;
}

void PainterCanvas::setFontSize(double points) {
    // The size is the character height without internal leading, which is
    // what a pixel size means to QFont.
    m_font.setPixelSize(pointsToPixels(points, m_dotsPerInch));
}

void PainterCanvas::textOut(int x, int y, const QString &text) {
    // The white box under the text is the text's own cell, so a rule drawn
    // later shows on top of it, and text drawn over older pixels wipes them.
    m_painter.fillRect(QRect(QPoint(x, y), textSize(text)), Qt::white);
    m_painter.setPen(QPen(m_fontColor));
    m_painter.drawText(QPoint(x, y + m_painter.fontMetrics().ascent()), text);
}

void PainterCanvas::textLinesOut(int x, int y, int lineStep, const QStringList &lines) {
    if (lines.isEmpty())
        return;
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, textSize(line).width());
    const int height = lineStep * static_cast<int>(lines.size() - 1) + textSize(QString()).height();
    m_painter.fillRect(QRect(x, y, width, height), Qt::white);
    m_painter.setPen(QPen(m_fontColor));
    const int ascent = m_painter.fontMetrics().ascent();
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_painter.drawText(QPoint(x, y + lineStep * static_cast<int>(i) + ascent), lines[i]);
}

int PainterCanvas::textWidth(const QString &text) {
    return textSize(text).width();
}

QSize PainterCanvas::textSize(const QString &text) {
    m_painter.setFont(m_font);
    const QFontMetrics metrics = m_painter.fontMetrics();
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void PainterCanvas::setPenWidth(int width) {
    m_penWidth = width;
}

void PainterCanvas::setPenColor(const QColor &color) {
    m_penColor = color;
}

void PainterCanvas::moveTo(int x, int y) {
    m_position = QPoint(x, y);
}

void PainterCanvas::lineTo(int x, int y) {
    // Width 0 is QPen's cosmetic pen: the thinnest line the device draws.
    m_painter.setPen(
        QPen(m_penColor, std::max(0, m_penWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPoint to(x, y);
    m_painter.drawLine(m_position, to);
    m_position = to;
}
