// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <functional>

class Canvas;
class QPrinter;

// One page on a printer: the system's default printer, a printer by name, or,
// for checking the page without paper, a PDF file.
class PrinterService {
public:
    // Draws the page on the canvas; pageWidth is the printable width in device
    // pixels, from which the page takes its scale.
    using DrawPage = std::function<void(Canvas &canvas, int pageWidth)>;

    // The system's default printer, looked up when a page is printed.
    PrinterService() = default;
    // The printer of that name.
    static PrinterService namedPrinter(const QString &printerName);
    // A PDF file instead of a printer, written as the printer's job goes: a
    // page on a printer without paper. The form's "PDF" button does not save
    // through it; renderPagePdf makes that page in memory.
    static PrinterService pdfFile(const QString &path);

    // Whether there is a printer to print on: a PDF file always is one.
    bool isAvailable() const;

    // The printable width and height in device pixels. Throws ProtokolError
    // when there is no printer.
    QSize pageSize() const;

    // Prints one page: begins the job, calls drawPage and ends the job. No
    // dialog is shown and no document title set. Without a printer it throws
    // ProtokolError before anything else happens. If drawPage throws, the job
    // is aborted, never left open, and the exception goes on to the caller.
    void printPage(const DrawPage &drawPage) const;

private:
    enum class Target { DefaultPrinter, NamedPrinter, PdfFile };
    PrinterService(Target target, const QString &name) : m_target(target), m_name(name) {}

    // Sets the printer up for the target, or throws when there is none.
    void setUp(QPrinter &printer) const;

    Target m_target = Target::DefaultPrinter;
    QString m_name;
};
