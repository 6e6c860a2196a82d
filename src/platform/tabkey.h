// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Presses Tab for the user: the key goes to the control that has the keyboard
// focus in the given window, which moves the focus on to the next control in
// tab order as a real Tab press would.
void synthesizeTab(QWidget *window);
