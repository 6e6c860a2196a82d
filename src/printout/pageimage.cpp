// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/pageimage.h"

#include "platform/error.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"

#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QRgb>
#include <QSaveFile>

QImage renderPageImage(const QSize &pageSize, const PageContent &content) {
    // Painted in greyscale, where black and white are exact and the text's
    // smoothed edges are greys.
    QImage image(pageSize, QImage::Format_Grayscale8);
    if (image.isNull())
        throw ProtokolError(
            QStringLiteral("Obrázek stránky o rozměrech %1 × %2 bodů nelze vytvořit")
                .arg(pageSize.width())
                .arg(pageSize.height()));
    image.fill(255);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter, PageImageDotsPerInch);
        drawProtocolPage(canvas, PageScale(pageSize.width()), PageVariant::PageImage, content);
    }
    // The same bytes read as palette indices through a palette where index i
    // is grey level i. All 256 entries stay: with 16 colours or fewer the
    // bitmap writer would fall back to 4 bits per pixel.
    image.reinterpretAsFormat(QImage::Format_Indexed8);
    QList<QRgb> greys;
    greys.reserve(256);
    for (int level = 0; level < 256; ++level)
        greys.append(qRgb(level, level, level));
    image.setColorTable(greys);
    return image;
}

void savePageImage(const QImage &image, const QString &path) {
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        QImageWriter writer(&file, QByteArrayLiteral("bmp"));
        saved = writer.write(image);
    }
    // What the buffer still holds is written out here and checked: Qt 6.4's
    // commit() ignores a failure of that last write, and would rename a
    // cut-off picture over the old one.
    if (saved)
        saved = file.flush();
    if (saved)
        saved = file.commit();
    else
        file.cancelWriting();
    if (!saved)
        throw ProtokolError(
            QStringLiteral("Obrázek stránky nelze uložit do souboru „%1“").arg(path));
}
