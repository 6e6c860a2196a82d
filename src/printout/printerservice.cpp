// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/printerservice.h"

#include "platform/error.h"
#include "printout/pagepdf.h"
#include "printout/paintercanvas.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QString noPrinterMessage() {
    return QStringLiteral("Není nastavena žádná tiskárna, protokol nelze vytisknout");
}

} // namespace

PrinterService PrinterService::namedPrinter(const QString &printerName) {
    return PrinterService(Target::NamedPrinter, printerName);
}

PrinterService PrinterService::pdfFile(const QString &path) {
    return PrinterService(Target::PdfFile, path);
}

void PrinterService::setUp(QPrinter &printer) const {
    if (m_target == Target::PdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_name);
        // The page scales its fonts with the page's width in pixels, so it
        // looks right at the resolution of the office printers it was made
        // for; Qt's 1200 dpi for PDF would print every text twice as large.
        printer.setResolution(PrintDotsPerInch);
        return;
    }
    const QPrinterInfo info = m_target == Target::DefaultPrinter
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(m_name);
    if (info.isNull())
        throw ProtokolError(m_target == Target::DefaultPrinter
                                ? noPrinterMessage()
                                : QStringLiteral("Tiskárna „%1“ není k dispozici, protokol nelze "
                                                 "vytisknout")
                                      .arg(m_name));
    printer.setPrinterName(info.printerName());
    // QPrinter quietly turns to writing a PDF file when it cannot use the
    // printer; that is no printer for us.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        throw ProtokolError(QStringLiteral("Tiskárna „%1“ není dostupná, protokol nelze vytisknout")
                                .arg(info.printerName()));
    // Qt hands a CUPS queue a PDF as well, made at 1200 dpi whatever the
    // printer's own resolution: the page would come out twice as large and
    // run off the paper. It is drawn at the resolution it was made for.
    printer.setResolution(PrintDotsPerInch);
}

bool PrinterService::isAvailable() const {
    try {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer);
        return true;
    } catch (const ProtokolError &) {
        return false;
    }
}

QSize PrinterService::pageSize() const {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    return QSize(printer.width(), printer.height());
}

void PrinterService::printPage(const DrawPage &drawPage) const {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);

    QPainter painter;
    if (!painter.begin(&printer))
        throw ProtokolError(
            m_target == Target::PdfFile
                ? QStringLiteral("Tiskovou úlohu do souboru „%1“ nelze zahájit").arg(m_name)
                : QStringLiteral("Tiskovou úlohu nelze zahájit"));
    try {
        // Fonts in points are converted at the printer's vertical resolution;
        // Qt's printing on this system hands the printer vector pages.
        PainterCanvas canvas(painter, printer.logicalDpiY(), PainterCanvas::Glyphs::Outlines);
        drawPage(canvas, printer.width());
    } catch (...) {
        // Qt's PDF and CUPS engines cannot abort: they finish the job when the
        // painter ends. Then the job is closed that way, and a file written
        // instead of printed is removed so that no half-drawn page remains.
        const bool aborted = printer.abort();
        painter.end();
        if (!aborted && m_target == Target::PdfFile)
            QFile::remove(m_name);
        throw;
    }
    if (!painter.end())
        throw ProtokolError(QStringLiteral("Tiskovou úlohu nelze dokončit"));
}
