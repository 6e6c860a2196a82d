// SPDX-License-Identifier: GPL-3.0-or-later
// One protocol page as a whole process, the way "PDF" and "Obrázek" make it
// from a full month: start, fill the month, draw the page into a PDF or into
// the 8-bit page image, save it and end. bench/run.sh times it and takes its
// peak memory.
//
//   bench_page pdf <out.pdf>     the printed sheet as a PDF file
//   bench_page image <out.bmp>   the page image of an A4 page at 600 dpi
//   bench_page csv <out.csv>     the same month as a protocol file
//   bench_page month             only start and fill the month: what the
//                                other three spend before their own work
//   bench_page archive <folder> <count>
//                                count full months into the folder, a
//                                hundred stations' months one after another,
//                                for the overview's whole-process figures
#include "fullmonth.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "printout/pageimage.h"
#include "printout/pagepdf.h"
#include "printout/protocolpage.h"
#include "storage/protocolformat.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

// The page of a 600-dpi office printer loaded with A4 (210 mm × 297 mm), in
// the device pixels its driver reports; the page image is made that large.
const QSize A4At600Dpi(4960, 7016);

int usage() {
    std::fputs("usage: bench_page pdf <out.pdf> | image <out.bmp> | csv <out.csv> | month |\n"
               "       archive <folder> <count>\n",
               stderr);
    return 2;
}

// Written plainly, not through writeFileSafely: syncing thousands of files to
// the disk would take minutes and time nothing the overview does.
int writeArchive(const QString &folder, int count) {
    if (count < 1 || !QDir().mkpath(folder))
        return usage();
    constexpr int Stations = 100;
    GridModel grid;
    for (int i = 0; i < count; ++i) {
        const int m = i / Stations;
        ProtocolHeader header = fullmonth::header(m % 12 + 1, 2015 + m / 12);
        if (i % Stations == 0)
            fullmonth::fill(grid, header);
        header[ProtocolHeader::StationNumber] =
            QStringLiteral("%1").arg(i % Stations + 1, 3, 10, QLatin1Char('0'));
        const protocolfile::Prepared file = protocolfile::prepare(header, FormHeaderLabels, grid);
        QFile out(protocolfile::filePath(folder, file.fileName));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "bench_page: %s: %s\n", qPrintable(out.fileName()),
                         qPrintable(out.errorString()));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // The page needs fonts but no screen: the run must not depend on a
    // display being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("archive")) {
        if (args.size() != 4)
            return usage();
        try {
            return writeArchive(args.value(2), args.value(3).toInt());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "bench_page: %s\n", error.what());
            return 1;
        }
    }
    const bool needsPath = mode != QStringLiteral("month");
    if (args.size() != (needsPath ? 3 : 2))
        return usage();
    const QString path = args.value(2);

    try {
        GridModel grid;
        const ProtocolHeader header = fullmonth::header();
        fullmonth::fill(grid, header);
        const PageContent content{FormHeaderLabels, header, grid};

        if (mode == QStringLiteral("pdf")) {
            writeFileSafely(path, renderPagePdf(content, protocolfile::documentTitle(header)));
        } else if (mode == QStringLiteral("image")) {
            savePageImage(renderPageImage(A4At600Dpi, content), path);
        } else if (mode == QStringLiteral("csv")) {
            const protocolfile::Prepared file =
                protocolfile::prepare(header, FormHeaderLabels, grid);
            writeFileSafely(path, file.bytes);
        } else if (mode != QStringLiteral("month")) {
            return usage();
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_page: %s\n", error.what());
        return 1;
    }
    return 0;
}
