// SPDX-License-Identifier: GPL-3.0-or-later
#include "legend/Unit2.h"

#include "legend/legendtext.h"
#include "platform/formstyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

TForm2::TForm2(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Legenda"));
    setWindowIcon(formstyle::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(806, 336);
    setFont(formstyle::font(11));
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(formstyle::font(23));
    Label1->move(48, 40);
    FormCreate();
}

void TForm2::FormCreate() {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(220, 220, 255));
    setPalette(p);
    setAutoFillBackground(true);
    m_legend = legendText();
    // A label breaks its lines at line feeds; the text keeps its carriage
    // returns and only the label sees them as line ends.
    QString shown = m_legend;
    shown.replace(u'\r', u'\n');
    Label1->setText(shown);
    Label1->adjustSize();
    // The stand-in font is wider than the designed one: the window grows so
    // that no line is cut, keeping the label's left margin on the right too.
    resize(std::max(width(), Label1->x() * 2 + Label1->width()), height());
}

void TForm2::showCentred() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
}
