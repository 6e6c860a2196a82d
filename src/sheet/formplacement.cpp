// SPDX-License-Identifier: GPL-3.0-or-later
// The form's window on the desktop: inside the screen's available area,
// frame included, once more when the window manager has told the frame.
#include "sheet/formlayout.h"
#include "sheet/prazd.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

QMargins TForm1::windowFrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TForm1::placeOnScreen() {
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QMargins frame = windowFrameMargins();
    const WindowPlacement place = placeWindow(available, DesignedForm::Width, frame);
    m_placedForFrame = frame;
    resize(place.client.size());
    m_scroll->setGeometry(rect());
    // A window opened beside another stands a little to its right, as far
    // as the screen has room, so that neither hides the other.
    const int shift = std::clamp(available.right() - place.frame.right(), 0, m_cascade);
    // For a window, move() places the frame.
    move(place.frame.topLeft() + QPoint(shift, 0));
}

void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // Under a window manager the frame's size is known only once the window
    // is on the screen; until then the window was placed as if it had none.
    if (m_placementSettled || !isVisible())
        return;
    const QMargins frame = windowFrameMargins();
    if (frame == m_placedForFrame)
        return;
    m_placementSettled = true;
    placeOnScreen();
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The scrolled content fills the window whatever its size.
    m_scroll->setGeometry(rect());
}
