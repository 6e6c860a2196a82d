// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printout/canvas.h"
#include "printout/paintercanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QStringList>

#include <optional>

// A canvas that writes down every call, one line each, so a test can compare
// the whole drawing with what the page should be:
//   "font <name>", "fontColor <#rrggbb>", "size <points>",
//   "text <x> <y> <text>", "lines <x> <y> <lineStep> <line>\n<line>...",
//   "width <text>", "penWidth?", "penWidth <w>",
//   "penColor <#rrggbb>", "move <x> <y>", "line <x> <y>".
// textSize, which the page asks of every text it places, draws nothing and is
// not written down; the box of every text drawn is kept in `texts` instead,
// one for each line of textLinesOut.
//
// A text is CharWidth pixels wide per character and LineHeight high, whatever
// the font; measuredAt(dpi) gives a canvas that measures as PainterCanvas
// does at that resolution instead, with the real font, so that a test sees
// the sizes a real page has.
class RecordingCanvas : public Canvas {
public:
    static constexpr int CharWidth = 10;
    static constexpr int LineHeight = 20;

    struct DrawnText {
        QRect box;
        QString text;
        double size;
        // Which line of its textLinesOut, from 0; 0 for a textOut.
        int line = 0;
    };

    explicit RecordingCanvas(int penWidth = 1) : m_penWidth(penWidth) {}

    static RecordingCanvas measuredAt(int dotsPerInch, int penWidth = 1) {
        RecordingCanvas canvas(penWidth);
        canvas.m_dotsPerInch = dotsPerInch;
        return canvas;
    }

    mutable QStringList calls;
    QList<DrawnText> texts;

    void setFontName(const QString &name) override {
        calls << QStringLiteral("font ") + name;
        m_font.setFamily(PainterCanvas::substituteFamily(name));
    }
    void setFontColor(const QColor &color) override {
        calls << QStringLiteral("fontColor ") + color.name();
    }
    void setFontSize(double points) override {
        calls << QStringLiteral("size %1").arg(points);
        m_size = points;
    }
    void textOut(int x, int y, const QString &text) override {
        calls << QStringLiteral("text %1 %2 ").arg(x).arg(y) + text;
        texts.append({QRect(QPoint(x, y), textSize(text)), text, m_size});
    }
    void textLinesOut(int x, int y, int lineStep, const QStringList &lines) override {
        calls << QStringLiteral("lines %1 %2 %3 ").arg(x).arg(y).arg(lineStep) + lines.join(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int top = y + lineStep * static_cast<int>(i);
            texts.append(
                {QRect(QPoint(x, top), textSize(lines[i])), lines[i], m_size, static_cast<int>(i)});
        }
    }
    int textWidth(const QString &text) override {
        calls << QStringLiteral("width ") + text;
        return textSize(text).width();
    }
    QSize textSize(const QString &text) override {
        if (!m_dotsPerInch)
            return {CharWidth * static_cast<int>(text.size()), LineHeight};
        QFont font = m_font;
        font.setPixelSize(PainterCanvas::pointsToPixels(m_size, *m_dotsPerInch));
        const QFontMetrics metrics(font);
        return {metrics.horizontalAdvance(text), metrics.height()};
    }
    int penWidth() const override {
        calls << QStringLiteral("penWidth?");
        return m_penWidth;
    }
    void setPenWidth(int width) override {
        m_penWidth = width;
        calls << QStringLiteral("penWidth %1").arg(width);
    }
    void setPenColor(const QColor &color) override {
        calls << QStringLiteral("penColor ") + color.name();
    }
    void moveTo(int x, int y) override { calls << QStringLiteral("move %1 %2").arg(x).arg(y); }
    void lineTo(int x, int y) override { calls << QStringLiteral("line %1 %2").arg(x).arg(y); }

    int currentPenWidth() const { return m_penWidth; }

private:
    int m_penWidth;
    std::optional<int> m_dotsPerInch;
    QFont m_font;
    double m_size = 8;
};
