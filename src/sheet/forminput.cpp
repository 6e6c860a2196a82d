// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/forminput.h"

#include "protocol/gridmodel.h"
#include "sheet/stringgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <optional>

namespace {

// The character a key press types, if it types one. Control keys (Escape,
// Backspace, Tab, Return) and shortcuts (Ctrl or Alt with a key) type none:
// they do their own work in the control and no filter looks at them. Ctrl
// with Alt together is AltGr on Windows, which types characters.
std::optional<QChar> typedCharacter(const QKeyEvent *k) {
    const Qt::KeyboardModifiers mods = k->modifiers();
    if (bool(mods & Qt::ControlModifier) != bool(mods & Qt::AltModifier))
        return std::nullopt;
    const QString text = k->text();
    if (text.isEmpty() || text[0].category() == QChar::Other_Control)
        return std::nullopt;
    return text[0];
}

} // namespace

FormInput::FormInput(FormKeys &handlers, const FormKeyControls &controls)
    : QObject(controls.window), m_handlers(handlers), m_controls(controls) {
    qApp->installEventFilter(this);
}

bool FormInput::inGrid(const QWidget *w) const {
    return w == m_controls.grid || m_controls.grid->isAncestorOf(w);
}

bool FormInput::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != m_controls.window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key ignored by its control travels on to the parents; it is the
        // control with the focus that counts.
        if (w != QApplication::focusWidget())
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        m_handlers.FormKeyDown(k->key());
        const std::optional<QChar> typed = typedCharacter(k);
        if (inGrid(w)) {
            m_handlers.StringGrid1KeyDown(k->key());
            return typed && !m_handlers.StringGrid1KeyPress(*typed);
        }
        if (w == m_controls.address && typed)
            return !m_handlers.Edit3KeyPress(*typed);
        if (w == m_controls.contact && typed)
            return !m_handlers.Edit4KeyPress(*typed);
        return false;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(event);
        // Held keys repeat their presses; the release comes once, at the end.
        if (w == QApplication::focusWidget() && inGrid(w) && !k->isAutoRepeat())
            m_handlers.StringGrid1KeyUp(k->key());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (w == m_controls.stationName)
            m_handlers.Edit1MouseDown();
        else if (w == m_controls.stationNumber)
            m_handlers.Edit2MouseDown();
        return false;
    case QEvent::Wheel: {
        // A wheel step belongs to the control with the keyboard focus, not
        // to the one under the pointer.
        auto *wheel = static_cast<QWheelEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() == m_controls.window && !inGrid(focus)) {
            QWidget *own = focus;
            while (own && !qobject_cast<QComboBox *>(own) && own != m_controls.stationList)
                own = own->parentWidget();
            if (own) {
                if (own != w && !own->isAncestorOf(w))
                    QApplication::sendEvent(own, event);
                else
                    return false;
                return true;
            }
        }
        m_wheelPending += wheel->angleDelta().y();
        while (m_wheelPending <= -120 || m_wheelPending >= 120) {
            const bool down = m_wheelPending < 0;
            m_wheelPending += down ? 120 : -120;
            wheelStep(down);
        }
        return true;
    }
    default:
        return false;
    }
}

void FormInput::wheelStep(bool down) {
    if (inGrid(QApplication::focusWidget())) {
        // The grid takes the step itself: one row, the same column.
        const int row = m_controls.grid->currentRow();
        if (down && row < GridModel::RowCount - 1)
            m_controls.grid->setCurrentRow(row + 1);
        else if (!down && row > GridModel::FirstDayRow)
            m_controls.grid->setCurrentRow(row - 1);
        return;
    }
    if (down)
        m_handlers.FormMouseWheelDown();
    else
        m_handlers.FormMouseWheelUp();
}
