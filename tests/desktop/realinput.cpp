// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/realinput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Sends made-up key and pointer events through the XTEST extension, over an X connection of its
// own, so that they reach the program from the X server and not through Qt's event queue. When the
// display or the extension is lacking, m_display stays null and key, chord, type, click, wheel and
// moveTo do nothing. The three for keys all end in keySym; click and wheel move the pointer first,
// then call button. Requests are flushed but not waited for: sync does that.
RealInput::RealInput() {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        m_why = QStringLiteral("the X display cannot be opened");
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        m_why = QStringLiteral("the X server has no XTEST extension");
        XCloseDisplay(m_display);
        // Null keeps the destructor from closing the connection a second time.
        m_display = nullptr;
    }
}

RealInput::~RealInput() {
    if (m_display)
        XCloseDisplay(m_display);
}

bool RealInput::hasWindowManager() const {
    if (!m_display)
        return false;
    // True asks only for an atom that already exists, so None means that no client has ever named
    // this property.
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1,
                                          False, XA_WINDOW, &type, &format, &items, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    // Xlib allocates the data even when the property fails the test above.
    if (data)
        XFree(data);
    return found;
}

// Has no null check of its own: keySym makes it first. Shift is sent once, even when both
// arguments ask for it.
void RealInput::modifiers(Qt::KeyboardModifiers held, bool shift, bool down) {
    const auto send = [&](KeySym sym) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), down ? True : False,
                          CurrentTime);
    };
    if (held & Qt::ControlModifier)
        send(XK_Control_L);
    if (held & Qt::AltModifier)
        send(XK_Alt_L);
    if (shift || (held & Qt::ShiftModifier))
        send(XK_Shift_L);
}

void RealInput::keySym(unsigned long sym, Qt::KeyboardModifiers held, bool shift) {
    if (!m_display)
        return;
    const KeyCode code = XKeysymToKeycode(m_display, sym);
    // No key gives this symbol; returning before the modifiers go down leaves none of them held.
    if (code == 0)
        return;
    modifiers(held, shift, true);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    modifiers(held, shift, false);
    XFlush(m_display);
}

void RealInput::key(Key key, Qt::KeyboardModifiers held) {
    static const KeySym syms[] = {XK_Return, XK_Escape, XK_Tab,   XK_Home, XK_End,
                                  XK_Left,   XK_Right,  XK_space, XK_Down, XK_Delete};
    keySym(syms[static_cast<int>(key)], held, false);
}

void RealInput::chord(QChar character, Qt::KeyboardModifiers held) {
    // Lower case finds the plain key; Shift is pressed only if held names it.
    keySym(character.toLower().unicode(), held, false);
}

void RealInput::type(const QString &text) {
    if (!m_display)
        return;
    for (const QChar c : text) {
        // Printable ASCII characters are their own key symbols.
        const KeySym sym = c.unicode();
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        // Level 0 is the key without Shift: for "A" it gives "a", which differs, so Shift is
        // added.
        const bool shift = code != 0 && XkbKeycodeToKeysym(m_display, code, 0, 0) != sym;
        keySym(sym, Qt::NoModifier, shift);
    }
}

void RealInput::moveTo(QPoint global) {
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), global.x(), global.y(), CurrentTime);
    XFlush(m_display);
}

void RealInput::button(unsigned int number) {
    XTestFakeButtonEvent(m_display, number, True, CurrentTime);
    XTestFakeButtonEvent(m_display, number, False, CurrentTime);
    XFlush(m_display);
}

void RealInput::click(QPoint global, Qt::MouseButton which) {
    if (!m_display)
        return;
    moveTo(global);
    button(which == Qt::RightButton ? 3 : which == Qt::MiddleButton ? 2 : 1);
}

// Steps of -3 press button 5 three times; 0 only moves the pointer.
void RealInput::wheel(QPoint global, int steps) {
    if (!m_display)
        return;
    moveTo(global);
    // Buttons 4 and 5 are the wheel's steps away from and towards the user.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        button(steps > 0 ? 4 : 5);
}

void RealInput::sync() {
    if (m_display)
        XSync(m_display, False);
}
