// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

// Keyboard and mouse input through the X server, as a person gives it: the
// server sends each key to the window that has its keyboard focus (the one
// the window manager activated) and each click and wheel step to the window
// under the pointer. Nothing is handed to a widget directly.
class RealInput {
public:
    enum class Key { Return, Escape, Tab, Home, End, Left, Right, Space, Down, Delete };

    RealInput();
    ~RealInput();
    RealInput(const RealInput &) = delete;
    RealInput &operator=(const RealInput &) = delete;

    // False when the display cannot be opened or lacks the XTEST extension.
    bool isOpen() const { return m_display != nullptr; }
    QString whyNotOpen() const { return m_why; }
    // Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager() const;

    void key(Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A character key with modifiers held, e.g. Ctrl+C.
    void chord(QChar character, Qt::KeyboardModifiers modifiers);
    // Printable ASCII, each character with Shift where the keyboard needs it.
    void type(const QString &text);
    void moveTo(QPoint global);
    void click(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    // Wheel steps at a point: positive away from the user, negative towards.
    void wheel(QPoint global, int steps);
    // Waits until the server has taken every event sent so far.
    void sync();

private:
    void keySym(unsigned long sym, Qt::KeyboardModifiers modifiers, bool shift);
    void modifiers(Qt::KeyboardModifiers modifiers, bool shift, bool down);
    void button(unsigned int button);

    struct _XDisplay *m_display = nullptr;
    QString m_why;
};
