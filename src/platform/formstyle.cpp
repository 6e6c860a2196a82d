// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formstyle.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <initializer_list>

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

QIcon formstyle::windowIcon() {
    QIcon icon;
    // The sizes the icon is drawn in for the desktop (packaging/icons), up
    // to what a task bar shows; each is used as drawn, none scaled.
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        // Read as what they are: asked to find out, Qt's reader would load
        // every image format plugin there is (SVG with Qt SVG, GIF, JPEG, ICO)
        // to ask each of them, at every start, before taking its own PNG.
        QImageReader reader(QStringLiteral(":/icons/%1/" PROTOKOL_DESKTOP_ID ".png").arg(size),
                            QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
