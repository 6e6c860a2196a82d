// SPDX-License-Identifier: GPL-3.0-or-later
// The form's page: printed, saved as a PDF file, drawn as an image.
#include "platform/savefile.h"
#include "printout/pageimage.h"
#include "printout/pagepdf.h"
#include "printout/pagescale.h"
#include "printout/protocolpage.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolformat.h"

#include <optional>

void TForm1::printSheet() {
    // Without a printer the page can still go out as a PDF file.
    if (!m_printer.isAvailable()) {
        if (m_dialogs->question(
                QStringLiteral("Není nastavena žádná tiskárna. Uložit protokol jako PDF?")))
            savePageAsPdf();
        return;
    }
    // The sums are made before the job begins, so a cell that is no
    // number never leaves a half-drawn page in the printer.
    sumOnRow(GridModel::SumRow);
    m_printer.printPage(
        [this](Canvas &canvas, int pageWidth) { DrawProtocolSheet(canvas, pageWidth); });
}

void TForm1::DrawProtocolSheet(Canvas &canvas, int pageWidth) {
    drawProtocolPage(canvas, PageScale(pageWidth), PageVariant::PrintedSheet, pageContent(m_sheet));
}

QImage TForm1::DrawProtocolImage(const QSize &pageSize) {
    sumOnRow(GridModel::SumRow);
    return renderPageImage(pageSize, pageContent(m_sheet));
}

void TForm1::savePageAsPdf() {
    sumOnRow(GridModel::SumRow);
    QString name = protocolfile::fileName(m_sheet.header());
    name.replace(name.size() - 4, 4, QStringLiteral(".pdf"));
    const std::optional<QString> chosen = m_dialogs->saveFile(
        QStringLiteral("Soubory PDF"), QStringLiteral("*.pdf"), m_protocolFolder, name);
    if (!chosen)
        return;
    // The page is made whole in memory first: the chosen file is replaced only
    // by a complete page, like a protocol.
    writeFileSafely(*chosen, renderPagePdf(pageContent(m_sheet),
                                           protocolfile::documentTitle(m_sheet.header())));
}
