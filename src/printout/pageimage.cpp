// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/pageimage.h"

#include "platform/error.h"
#include "platform/filefailure.h"
#include "platform/savefile.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QRgb>

#include <optional>

namespace {

// What the image writer writes, handed on as the file's next piece.
class PieceDevice : public QIODevice {
public:
    explicit PieceDevice(const PutPiece &put) : m_put(put) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        m_put(QByteArrayView(data, size));
        return size;
    }

private:
    const PutPiece &m_put;
};

} // namespace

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
    // Encoded straight into the file's pieces and written as every file the
    // program replaces is: beside the target, renamed over it only when
    // complete. A page is tens of megabytes; held whole beside the picture,
    // it would double what the export needs.
    bool encoded = false;
    const std::optional<QString> failure = replaceFileContents(path, [&](const PutPiece &put) {
        PieceDevice device(put);
        encoded = device.open(QIODevice::WriteOnly) &&
                  QImageWriter(&device, QByteArrayLiteral("bmp")).write(image);
    });
    // A link at the path is told as every writer tells it: what to do
    // about it is the user's.
    if (failure && *failure == symbolicLinkRefusal())
        throw ProtokolError(cannotWriteFile(path, *failure));
    if (!encoded || failure)
        throw ProtokolError(cannotSaveIntoFile(QStringLiteral("Obrázek stránky"), path));
}
