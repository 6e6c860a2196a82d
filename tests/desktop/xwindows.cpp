// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// A property of 32-bit items, which Xlib hands over as longs.
QList<unsigned long> cardinals(Display *display, Window window, const char *name, Atom type) {
    QList<unsigned long> values;
    const Atom property = XInternAtom(display, name, False);
    // Offset and the length 65536 are both counted in 32-bit items, the unit XGetWindowProperty
    // takes. A property of 100000 items is read in two rounds: 65536 items from offset 0, then
    // 34464 from offset 65536.
    long offset = 0;
    for (;;) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 65536, False, type, &actualType,
                               &format, &count, &after, &data) != Success) {
            return values;
        }
        // A property that is absent comes back with type None, and one of another type comes back
        // without items, so both end as an empty list and not as an error.
        if (actualType == type && format == 32) {
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                values << items[i];
        }
        if (data)
            XFree(data);
        if (actualType != type || format != 32 || after == 0)
            return values;
        offset += static_cast<long>(count);
    }
}

} // namespace

// A null name makes Xlib take the display from DISPLAY. The pointer stays null when no connection
// can be made; the other methods use it unchecked, so isOpen() has to be asked first.
XWindows::XWindows() : m_display(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
    if (m_display)
        XCloseDisplay(m_display);
}

QList<unsigned long> XWindows::windowsOfProcess(qint64 pid) const {
    QList<unsigned long> windows;
    const Window root = DefaultRootWindow(m_display);
    for (const unsigned long window : cardinals(m_display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const QList<unsigned long> owner = cardinals(m_display, window, "_NET_WM_PID", XA_CARDINAL);
        // A window without a process number gives an empty list here and is passed over.
        if (owner.size() == 1 && static_cast<qint64>(owner.first()) == pid)
            windows << window;
    }
    return windows;
}

QList<unsigned long> XWindows::stackingOrder() const {
    return cardinals(m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING",
                     XA_WINDOW);
}

bool XWindows::isAbove(unsigned long upper, unsigned long lower) const {
    const QList<unsigned long> stack = stackingOrder();
    const qsizetype at = stack.indexOf(upper);
    const qsizetype below = stack.indexOf(lower);
    return at >= 0 && below >= 0 && at > below;
}

unsigned long XWindows::activeWindow() const {
    const QList<unsigned long> active =
        cardinals(m_display, DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.size() == 1 ? active.first() : 0;
}

QStringList XWindows::windowClass(unsigned long window) const {
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return {};
    const QStringList names{QString::fromLocal8Bit(hint.res_name),
                            QString::fromLocal8Bit(hint.res_class)};
    // Xlib allocates both strings for the caller, so they are freed only after the copies above
    // are made.
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

QList<QImage> XWindows::windowIcons(unsigned long window) const {
    // Width, height, then width x height pixels, for each size in turn.
    const QList<unsigned long> data = cardinals(m_display, window, "_NET_WM_ICON", XA_CARDINAL);
    QList<QImage> icons;
    qsizetype at = 0;
    while (at + 2 <= data.size()) {
        const int width = static_cast<int>(data[at]);
        const int height = static_cast<int>(data[at + 1]);
        at += 2;
        // The product is taken in qsizetype, so large sizes cannot overflow an int. An icon whose
        // pixels are cut short ends the loop, and the icons before it are kept. Icons of 16 x 16
        // and 32 x 32 start at 0 and 258, and the data ends at 1284.
        if (width <= 0 || height <= 0 || data.size() - at < qsizetype(width) * height)
            break;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = static_cast<QRgb>(data[at++]);
        }
        icons << image;
    }
    return icons;
}

void XWindows::close(unsigned long window) const {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // No reply is waited for, so without the flush the request could stay in Xlib's buffer. On
    // return the window may still be open.
    XFlush(m_display);
}
