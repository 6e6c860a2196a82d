// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/formkeys.h"

#include <QObject>

// The form's key preview and wheel routing. It filters the application's
// events for the form's window: every key reaches the form's handlers before
// the control with the focus (F12, the grid's character filter, the arrow-key
// rules, the separator guards), a press into a station field opens the
// picker, and each wheel step goes to the control with the keyboard focus,
// whatever lies under the pointer.
class FormInput : public QObject {
public:
    // The filter is the window's child and goes with it.
    FormInput(FormKeys &handlers, const FormKeyControls &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inGrid(const QWidget *w) const;
    void wheelStep(bool down);

    FormKeys &m_handlers;
    FormKeyControls m_controls;
    // Wheel movement short of a whole step (120 units) waits for more.
    int m_wheelPending = 0;
};
