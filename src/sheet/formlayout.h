// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where start-up puts the main form and the controls it places anew, from the
// screen's size and the form's client width (its inner width without the
// vertical scroll bar). Kept apart from the widgets so that the arithmetic can
// be checked for any screen.
struct FormLayout {
    QRect form;          // outer position and size on the screen
    int staticText1Left; // the title, centred and pulled 100 pixels left
    QSize grid;          // the whole grid: 1038 x 792 with the usual defaults
    QPoint panel1;       // the save button's panel, centred under the grid
    int panel3Top;       // the one-pixel panel that ends the scrolled content
    int contentHeight;   // how far the scrolled content reaches
};

namespace DesignedForm {
constexpr int Width = 1115;
constexpr int StaticText1Width = 589;
constexpr int GridLeft = 48;
constexpr int GridTop = 485;
constexpr int Panel1Width = 601;
constexpr int Panel1Height = 81;
constexpr int Panel3Height = 1;
constexpr int DefaultRowHeight = 20;
constexpr int DefaultColumnWidth = 50;
constexpr int RemarkColumnWidth = 200;
constexpr int CaptionRowHeight = 24;
constexpr int SeparatorRowHeight = 5;
} // namespace DesignedForm

FormLayout computeFormLayout(QSize screen, int clientWidth,
                             int staticText1Width = DesignedForm::StaticText1Width,
                             int defaultRowHeight = DesignedForm::DefaultRowHeight,
                             int defaultColumnWidth = DesignedForm::DefaultColumnWidth);

// Where the window goes on a desktop. The designed top (2) and height (screen
// height - 10) are the whole window's, frame and title bar included; they are
// measured from the screen's available area (panels and task bars left out)
// and the frame is kept inside that area, so that the title bar and its close
// box can always be reached. The client area stays the designed width when
// the area allows it.
struct WindowPlacement {
    QRect frame;  // the whole window with its frame
    QRect client; // the form's own area inside the frame
};

WindowPlacement placeWindow(QRect available, int clientWidth, QMargins frame);
