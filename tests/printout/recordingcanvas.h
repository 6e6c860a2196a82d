#pragma once

#include "printout/canvas.h"

#include <QColor>
#include <QStringList>

// A canvas that writes down every call, one line each, so a test can compare
// the whole drawing with what the page should be:
//   "font <name>", "fontColor <#rrggbb>", "size <points>",
//   "text <x> <y> <text>", "width <text>", "penWidth?", "penWidth <w>",
//   "penColor <#rrggbb>", "move <x> <y>", "line <x> <y>".
// A text is CharWidth pixels wide per character, whatever the font.
class RecordingCanvas : public Canvas {
public:
    static constexpr int CharWidth = 10;

    explicit RecordingCanvas(int penWidth = 1) : m_penWidth(penWidth) {}

    mutable QStringList calls;

    void setFontName(const QString &name) override { calls << QStringLiteral("font ") + name; }
    void setFontColor(const QColor &color) override {
        calls << QStringLiteral("fontColor ") + color.name();
    }
    void setFontSize(int points) override { calls << QStringLiteral("size %1").arg(points); }
    void textOut(int x, int y, const QString &text) override {
        calls << QStringLiteral("text %1 %2 ").arg(x).arg(y) + text;
    }
    int textWidth(const QString &text) override {
        calls << QStringLiteral("width ") + text;
        return CharWidth * static_cast<int>(text.size());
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
};
