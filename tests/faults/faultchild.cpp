// SPDX-License-Identifier: GPL-3.0-or-later
// One action of the protocol form in a process of its own, for tests that
// must put a limit on the process that would hit the test itself (the limit
// on the size of the files it writes).
//
//   faultchild <directory> save|convert|image|pdf|reopen
//
// The form starts in the directory, as the program does. "save" fills every
// day of the month restored at start-up and saves it, answering "Ano"; the
// others click the station list conversion, the page image or "PDF", which
// saves the page as protokol.pdf in the directory. "reopen" saves
// likewise, then reopens the saved file with "Oprava" and prints the header
// and days it loaded, and whether Qt had a Windows-1250 converter. Every box
// the form shows is printed on standard output, one line each.

#include "common/controls.h"
#include "common/scripteddialogs.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolformat.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStringDecoder>

#include <cstdio>
#include <memory>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: faultchild <directory> save|convert|image|pdf|reopen\n");
        return 2;
    }
    // Qt's arguments: on Windows the command line's own characters, where
    // argv has them in the ANSI code page, which lacks many Czech letters.
    const QString directory = QCoreApplication::arguments().at(1);
    const QByteArray action = argv[2];
    auto dialogs = std::make_shared<ScriptedDialogs>();
    dialogs->answers = {true, true};
    TForm1 form(directory, dialogs);
    // Only the page's size is asked of the printer.
    form.setPrinter(PrinterService::pdfFile(QDir(directory).filePath(QStringLiteral("x.pdf"))));
    form.showAndStart();

    if (action == "save" || action == "reopen") {
        GridModel &grid = control<StringGrid>(form, "StringGrid1")->cells();
        for (int day = 1; day <= form.sheet().daysInMonth(); ++day) {
            for (int column = 1; column < GridModel::RemarkColumn; ++column)
                grid.setText(column, day + 1, QString::number((day + column) % 10));
            grid.setText(GridModel::RemarkColumn, day + 1,
                         QStringLiteral("opraveno po kontrole, den %1").arg(day));
        }
        if (action == "reopen")
            grid.setText(GridModel::RemarkColumn, 2, QStringLiteral("Žluťoučký kůň – „€“"));
        control<QPushButton>(form, "Button1")->click();
        if (action == "reopen") {
            std::printf("qt converter: %s\n",
                        QStringDecoder("windows-1250").isValid() ? "yes" : "none");
            dialogs->files = {
                QDir(directory).filePath(protocolfile::fileName(form.sheet().header()))};
            control<QPushButton>(form, "Oprava")->click();
            for (const QString &value : form.sheet().header().values)
                std::printf("header: %s\n", value.toUtf8().constData());
            for (int day = 1; day <= form.sheet().daysInMonth(); ++day)
                std::printf("day %d: %s\n", day,
                            grid.text(GridModel::RemarkColumn, day + 1).toUtf8().constData());
        }
    } else if (action == "convert") {
        control<QPushButton>(form, "Button3")->click();
    } else if (action == "image") {
        control<QPushButton>(form, "Button5")->click();
    } else if (action == "pdf") {
        dialogs->saveChoices = {QDir(directory).filePath(QStringLiteral("protokol.pdf"))};
        control<QPushButton>(form, "PdfButton")->click();
    } else {
        return 2;
    }
    for (const QString &line : std::as_const(dialogs->shown))
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
