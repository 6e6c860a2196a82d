// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Types text the way a keyboard does: each character goes to whichever
// control has the focus at that moment (the first one may open a cell editor).
inline void type(const QString &text) {
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        const char16_t u = c.toUpper().unicode();
        const Qt::Key key = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                                ? static_cast<Qt::Key>(u)
                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

// One key to whichever control has the focus.
inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    // The cell editor commits Return through a queued call.
    QCoreApplication::processEvents();
}
