// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/pdf.h"
#include "common/tempfolder.h"
#include "platform/error.h"
#include "printout/canvas.h"
#include "printout/pagepdf.h"
#include "printout/pagescale.h"
#include "printout/printerservice.h"
#include "printout/protocolpage.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTest>

// Prints protocol pages into PDF files through PrinterService and checks what the caller gets: a
// finished one-page file, the drawing's own error, or a refusal when there is no printer. The
// drawing is a callback that receives a canvas and the page width in pixels, and that width gives
// the PageScale for drawProtocolPage(). The last test puts a printed file next to the bytes of
// renderPagePdf() and compares the two pages as images. Tests that write files make their own
// temporary folder and share no members, so they can run in any order.
class TestPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsOnePageToPdf();
    void failedDrawingLeavesNoPdf();
    void unknownPrinterRefusedBeforeDrawing();
    void noDefaultPrinterRefusedBeforeDrawing();
    void pdfPageIsThePrintedPage();
};

void TestPrinter::printsOnePageToPdf() {
    TEMP_FOLDER(dir);
    const QString path = dir.filePath("protokol.pdf");
    const PrinterService printer = PrinterService::pdfFile(path);
    const QSize pageSize = printer.pageSize();
    // An A4 page less its margins at 600 dpi: about the 4800 units of the
    // design width, so the page comes out at its designed size.
    QVERIFY2(pageSize.width() > 4600 && pageSize.width() <= 4961,
             qPrintable(QString::number(pageSize.width())));
    QVERIFY2(pageSize.height() > 6375, qPrintable(QString::number(pageSize.height())));

    GridModel grid;
    grid.setText(0, 0, "Den");
    grid.setText(0, GridModel::SumRow, "Suma");
    const ProtocolHeader header = startHeader();
    int calls = 0;
    int widthSeen = 0;
    printer.printPage([&](Canvas &canvas, int pageWidth) {
        ++calls;
        widthSeen = pageWidth;
        drawProtocolPage(canvas, PageScale(pageWidth), PageVariant::PrintedSheet,
                         {FormHeaderLabels, header, grid});
    });

    QCOMPARE(calls, 1);
    QCOMPARE(widthSeen, pageSize.width());
    const QByteArray pdf = readBytes(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPageCount(pdf), 1);
}

void TestPrinter::failedDrawingLeavesNoPdf() {
    TEMP_FOLDER(dir);
    const QString path = dir.filePath("protokol.pdf");
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-1.4 an earlier page");
    }
    const PrinterService printer = PrinterService::pdfFile(path);

    bool drew = false;
    try {
        printer.printPage([&](Canvas &canvas, int pageWidth) {
            canvas.setFontName("MS sans serif");
            canvas.setFontSize(PageScale(pageWidth).scaleToPage(20));
            canvas.textOut(100, 100, "Protokol");
            drew = true;
            throw ProtokolError("'x' is not a valid integer value");
        });
        QFAIL("the drawing's error did not reach the caller");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), QStringLiteral("'x' is not a valid integer value"));
    }
    QVERIFY(drew);
    QVERIFY(!QFile::exists(path));

    // The failed job is not left open: the next one goes through.
    printer.printPage([](Canvas &canvas, int) { canvas.textOut(100, 100, "Protokol"); });
    QCOMPARE(pdfPageCount(readBytes(path)), 1);
}

void TestPrinter::unknownPrinterRefusedBeforeDrawing() {
    const QString name = "Protokol: žádná taková tiskárna";
    QVERIFY(QPrinterInfo::printerInfo(name).isNull());
    // Naming a printer that does not exist is no error yet; this line stands outside the try
    // block, and the refusal is expected from the calls below.
    const PrinterService printer = PrinterService::namedPrinter(name);
    const QString message = "Tiskárna „" + name + "“ není k dispozici, protokol nelze vytisknout";

    bool called = false;
    try {
        printer.printPage([&](Canvas &, int) { called = true; });
        QFAIL("printing without a printer did not fail");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(!called);
    // The size depends on the printer too, so asking for it must give the same message as
    // printing.
    try {
        (void)printer.pageSize();
        QFAIL("the page size without a printer did not fail");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestPrinter::noDefaultPrinterRefusedBeforeDrawing() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer, and a test prints nothing on paper");
    bool called = false;
    try {
        PrinterService().printPage([&](Canvas &, int) { called = true; });
        QFAIL("printing without a default printer did not fail");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Není nastavena žádná tiskárna, protokol nelze vytisknout"));
    }
    QVERIFY(!called);
}

// The page the "PDF" button saves, made in memory, is the page a printer gets:
// the same size, margins and drawing, pixel for pixel as a reader shows them.
void TestPrinter::pdfPageIsThePrintedPage() {
    TEMP_FOLDER(dir);
    GridModel grid;
    grid.setText(0, 0, "Den");
    grid.setText(1, 2, "8");
    grid.setText(3, 2, "2");
    grid.setText(16, 2, "slabý opar");
    grid.setText(0, GridModel::SumRow, "Suma");
    grid.setText(3, GridModel::SumRow, "2");
    grid.setText(16, GridModel::SumRow, "N=1");
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = "Hvězdárna Žďár";
    const PageContent content{FormHeaderLabels, header, grid};

    const QString printed = dir.filePath("tisk.pdf");
    PrinterService::pdfFile(printed).printPage([&content](Canvas &canvas, int pageWidth) {
        drawProtocolPage(canvas, PageScale(pageWidth), PageVariant::PrintedSheet, content);
    });
    const QString saved = dir.filePath("pdf.pdf");
    QVERIFY(writeBytes(saved, renderPagePdf(content, QStringLiteral("Protokol 201801_000"))));

    const std::optional<QImage> printedPage = pdfPageImage(printed, 150);
    if (!printedPage)
        QSKIP("pdftoppm is not installed (Debian package poppler-utils)");
    const std::optional<QImage> savedPage = pdfPageImage(saved, 150);
    QVERIFY(!printedPage->isNull() && savedPage && !savedPage->isNull());
    // A4 as Qt writes it, 595 × 842 points, at 150 dpi.
    QCOMPARE(printedPage->size(), QSize(1240, 1755));
    QCOMPARE(savedPage->size(), printedPage->size());
    // Something is drawn: the pages are no two blank sheets.
    const QImage grey = printedPage->convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            dark += row[x] < 128;
    }
    QVERIFY2(dark > 10000, qPrintable(QString::number(dark)));
    QVERIFY(savedPage->convertToFormat(QImage::Format_Grayscale8) == grey);
}

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
