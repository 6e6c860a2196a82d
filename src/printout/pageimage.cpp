// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/pageimage.h"

#include "platform/error.h"
#include "platform/filefailure.h"
#include "platform/savefile.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QRgb>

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
    // Encoded in memory first, then written as every file the program
    // replaces is: beside the target, renamed over it only when complete.
    QByteArray bytes;
    // Room for the pixels and the bitmap's header and palette at once: grown
    // step by step, the bytes of a large page would be held twice while they
    // move.
    bytes.reserve(image.sizeInBytes() + 4096);
    bool encoded = false;
    {
        QBuffer buffer(&bytes);
        encoded = buffer.open(QIODevice::WriteOnly) &&
                  QImageWriter(&buffer, QByteArrayLiteral("bmp")).write(image);
    }
    if (!encoded || replaceFileContents(path, bytes))
        throw ProtokolError(cannotSaveIntoFile(QStringLiteral("Obrázek stránky"), path));
}
