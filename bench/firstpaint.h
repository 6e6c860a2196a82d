// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// Ends the event loop once the watched widget has received its first paint
// event. The quit is posted, so the paint pass that is under way (the
// widget's children included) completes before exec() returns.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget *watched) : QObject(watched) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

// A run that never paints is a broken run, not a fast or a slow one: give up
// with a non-zero exit code so that the timing tool reports it.
inline void failIfNeverPainted(int milliseconds = 30000) {
    QTimer::singleShot(milliseconds, qApp, [] {
        std::fputs("no paint event arrived\n", stderr);
        QCoreApplication::exit(1);
    });
}
