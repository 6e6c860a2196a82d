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

int PainterCanvas::pointsToPixels(int points, int dotsPerInch) {
    const double pixels = static_cast<double>(points) * dotsPerInch / 72.0;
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

void PainterCanvas::setFontSize(int points) {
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
