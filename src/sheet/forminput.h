// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class TForm1;
class QWidget;

// The form's key preview and wheel routing. It filters the application's
// events for the form's window: every key reaches the form's handlers before
// the control with the focus (F12, the grid's character filter, the arrow-key
// rules, the separator guards), a press into a station field opens the
// picker, and each wheel step goes to the control with the keyboard focus,
// whatever lies under the pointer.
class FormInput : public QObject {
public:
    explicit FormInput(TForm1 &form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inGrid(const QWidget *w) const;
    void wheelStep(bool down);

    TForm1 &m_form;
    // Wheel movement short of a whole step (120 units) waits for more.
    int m_wheelPending = 0;
};
