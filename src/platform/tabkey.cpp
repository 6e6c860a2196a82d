// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tabkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Delivers one Tab press, before returning, to the application's focus widget if it is in this
// top-level window, else to the window's own remembered one; without either, does nothing.
void synthesizeTab(QWidget *window) {
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window->window())
        target = window->window()->focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(target, &press);
}
