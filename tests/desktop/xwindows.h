// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// What the X server and the window manager know of the windows on the
// display, read as a dock or a task bar reads it: the managed windows, their
// process, class and icon, their stacking and which one is active; and the
// window manager's way of closing one.
class XWindows {
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // The window manager's windows (_NET_CLIENT_LIST) of the process
    // (_NET_WM_PID).
    QList<unsigned long> windowsOfProcess(qint64 pid) const;
    // The managed windows from the bottom of the stack to its top
    // (_NET_CLIENT_LIST_STACKING), as the window manager keeps them.
    QList<unsigned long> stackingOrder() const;
    // Whether the window manager keeps the one window above the other.
    bool isAbove(unsigned long upper, unsigned long lower) const;
    // The window that has the keyboard focus (_NET_ACTIVE_WINDOW), or 0.
    unsigned long activeWindow() const;
    // WM_CLASS: the instance name, then the class.
    QStringList windowClass(unsigned long window) const;
    // _NET_WM_ICON: each size the window offers, as ARGB32.
    QList<QImage> windowIcons(unsigned long window) const;
    // Asks the window to close as the close box does (WM_DELETE_WINDOW).
    void close(unsigned long window) const;

private:
    struct _XDisplay *m_display = nullptr;
};
