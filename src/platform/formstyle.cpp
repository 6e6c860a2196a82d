#include "platform/formstyle.h"

#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

QFont formstyle::font(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

QFont formstyle::fontWithin(int pixels, int lineHeight) {
    QFont fitting = font(pixels);
    while (fitting.pixelSize() > 1 && QFontMetrics(fitting).height() > lineHeight)
        fitting.setPixelSize(fitting.pixelSize() - 1);
    return fitting;
}

void formstyle::setBackground(QWidget *w, const QColor &c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
