// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formstyle.h"

#include "platform/bundledfonts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <qdrawutil.h>

#include <initializer_list>

QFont formstyle::font(int pixels) {
    useBundledFonts();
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

namespace {

// A built-in picture read as the PNG it is: asked to find out, Qt's reader
// would load every image format plugin there is (SVG with Qt SVG, GIF, JPEG,
// ICO) to ask each of them, at every start, before taking its own PNG.
QPixmap readPng(const QString &path) {
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon readWindowIcon() {
    QIcon icon;
    // The sizes the icon is drawn in for the desktop (packaging/icons), up
    // to what a task bar shows; each is used as drawn, none scaled.
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        const QPixmap pixmap =
            readPng(QStringLiteral(":/icons/%1/" PROTOKOL_DESKTOP_ID ".png").arg(size));
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon formstyle::windowIcon() {
    // Decoded once per run: the application and each window share the same
    // pixmaps. Kept by the application, so that they go with it.
    static const char *const property = "protokolWindowIcon";
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant kept = app->property(property);
        if (kept.isValid())
            return kept.value<QIcon>();
        const QIcon icon = readWindowIcon();
        app->setProperty(property, QVariant::fromValue(icon));
        return icon;
    }
    return readWindowIcon();
}

namespace {

// Fusion draws a group box's frame from a PNG of its own, loaded by name
// without saying it is a PNG, which loads every image format plugin to ask
// it (see readPng). This style draws the same frame from the same picture,
// read as the PNG it is; every other part is the style's own.
class GroupFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        if (element != PE_FrameGroupBox || baseStyle()->name() != QLatin1String("fusion")) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (m_frame.isNull())
            m_frame = readPng(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        // Fusion's own geometry: the frame begins below the title, or a
        // little below the top where there is neither title nor check box.
        constexpr int topGap = 3;
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        const int top =
            box && !box->isCheckable() && box->title().isEmpty()
                ? topGap
                : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                      topGap;
        qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                          m_frame);
    }

private:
    mutable QPixmap m_frame;
};

} // namespace

void formstyle::drawGroupFrameCheaply(QGroupBox *box) {
    // The application's style underneath, whichever it is; the style goes
    // with the box.
    auto *style = new GroupFrameStyle;
    style->setParent(box);
    box->setStyle(style);
}
