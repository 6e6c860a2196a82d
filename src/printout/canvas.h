// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

// The drawing surface of the protocol page: exactly what the page needs and no
// more, so that the printer, the page image and a test recorder can stand
// behind it. Coordinates and widths are device pixels; font sizes are points,
// in fractions of a point where a text is made a little smaller.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setFontName(const QString &name) = 0;
    virtual void setFontColor(const QColor &color) = 0;
    virtual void setFontSize(double points) = 0;

    // One line of text with its top-left corner at (x, y), over an opaque
    // white background; neither clipped nor wrapped.
    virtual void textOut(int x, int y, const QString &text) = 0;
    // Lines of text one below the other, the first with its top-left corner
    // at (x, y) and each next one lineStep lower, over one opaque white
    // background that covers them all: lines set closer than the font's line
    // height share it, so that none wipes out the descenders of the line
    // above.
    virtual void textLinesOut(int x, int y, int lineStep, const QStringList &lines) = 0;
    // The width of the text in device pixels in the current font.
    virtual int textWidth(const QString &text) = 0;
    // The box textOut covers for the text in the current font: its width and
    // the font's line height (ascent and descent), in device pixels. The page
    // asks it of every text to keep the text inside its place.
    virtual QSize textSize(const QString &text) = 0;

    virtual int penWidth() const = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenColor(const QColor &color) = 0;
    virtual void moveTo(int x, int y) = 0;
    // A straight line from the current position to (x, y), which becomes the
    // current position.
    virtual void lineTo(int x, int y) = 0;

protected:
    Canvas() = default;
    Canvas(const Canvas &) = default;
    Canvas &operator=(const Canvas &) = default;
};
