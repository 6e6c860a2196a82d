// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/pagepdf.h"

#include "platform/error.h"
#include "printout/pagescale.h"
#include "printout/paintercanvas.h"
#include "printout/protocolpage.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

ProtokolError cannotMake(const QString &why) {
    return ProtokolError(QStringLiteral("PDF s protokolem nelze vytvořit: %1").arg(why));
}

} // namespace

QByteArray renderPagePdf(const PageContent &content, const QString &title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw cannotMake(buffer.errorString());
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        // The page Qt's printer gives a PDF, set here rather than left to
        // Qt's defaults: the page is laid out for this printable width.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Point));
        // At Qt's 1200 dpi for PDF every text would come out twice as large.
        writer.setResolution(PrintDotsPerInch);
        QPainter painter;
        if (!painter.begin(&writer))
            throw cannotMake(QStringLiteral("kreslení stránky nelze zahájit"));
        // Fonts in points are converted at the page's vertical resolution, as
        // on a printer.
        PainterCanvas canvas(painter, writer.logicalDpiY(), PainterCanvas::Glyphs::Outlines);
        drawProtocolPage(canvas, PageScale(writer.width()), PageVariant::PrintedSheet, content);
        // Qt's PDF engine does not check what it writes to its device and
        // ends successfully all the same: the bytes are looked at below too.
        if (!painter.end())
            throw cannotMake(QStringLiteral("kreslení stránky nelze dokončit"));
    }
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        throw cannotMake(QStringLiteral("stránka nevznikla celá"));
    return bytes;
}
