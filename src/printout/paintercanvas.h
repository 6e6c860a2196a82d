// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printout/canvas.h"

#include <QColor>
#include <QFont>
#include <QPoint>

class QPainter;

// The canvas over a QPainter that is already active on its device: the
// printer, the page image or a PDF file. Font sizes in points become pixels at
// the resolution it is given, since the device's own resolution is not always
// the one the page wants (the page image converts at the display's 96 dpi).
class PainterCanvas : public Canvas {
public:
    // The family that stands in for the page's "MS Sans Serif", a Windows
    // bitmap font that other systems do not have.
    static QString substituteFamily(const QString &name);

    // Points to pixels at dotsPerInch, rounded to the nearest pixel with halves
    // away from zero; never less than one pixel.
    static int pointsToPixels(double points, int dotsPerInch);

    // How the glyphs are shaped. A PDF or a printer's page holds each glyph's
    // outline, which the viewer or the printer renders at its own resolution:
    // fitting the outlines to a pixel grid first (hinting, FreeType's bytecode
    // interpreter) would cost much of the page's time and serve no pixel.
    // The page image is pixels, where hinting keeps small text crisp.
    enum class Glyphs { HintedForPixels, Outlines };

    PainterCanvas(QPainter &painter, int dotsPerInch, Glyphs glyphs = Glyphs::HintedForPixels);

    void setFontName(const QString &name) override;
    void setFontColor(const QColor &color) override;
    void setFontSize(double points) override;
    void textOut(int x, int y, const QString &text) override;
    void textLinesOut(int x, int y, int lineStep, const QStringList &lines) override;
    int textWidth(const QString &text) override;
    QSize textSize(const QString &text) override;
    int penWidth() const override { return m_penWidth; }
    void setPenWidth(int width) override;
    void setPenColor(const QColor &color) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;

private:
    QPainter &m_painter;
    int m_dotsPerInch;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    int m_penWidth = 1;
    QColor m_penColor = Qt::black;
    QPoint m_position;
};
