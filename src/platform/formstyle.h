// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

class QGroupBox;
class QWidget;

// The designed look of the program's windows: the form, and the windows it
// opens, which are to look like it.
namespace formstyle {

// "MS Sans Serif" is not found on Linux; DejaVu Sans has every Czech letter
// and stands in for it at the same pixel heights.
QFont font(int pixels);

// The form's font at the given pixel height or, where the face's line
// (ascent and descent: accents above, the tails of g, y and the comma below)
// is higher than lineHeight pixels, the largest smaller one whose line fits.
// DejaVu Sans needs 19 pixels for the line of its 16-pixel font.
QFont fontWithin(int pixels, int lineHeight);

// Fills the widget's background with the colour.
void setBackground(QWidget *w, const QColor &c);

// The program's icon, the sun disc of its menu entry, for the title bars and
// task bars of its windows. Built into the program, so that a window shows it
// also when the program runs from the build tree, with no icon installed.
QIcon windowIcon();

// Lets the group box draw its frame as the application's style does, without
// loading Qt's image format plugins for it (see formstyle.cpp).
void drawGroupFrameCheaply(QGroupBox *box);

inline const QColor FormColour{230, 230, 230};
inline const QColor GroupColour{210, 210, 210};
inline const QColor Silver{192, 192, 192};
inline const QColor AppWorkspace{171, 171, 171};

} // namespace formstyle
