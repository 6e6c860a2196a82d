// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, as in src/app/main.cpp, ended as soon as the
// protocol grid has been painted for the first time.
//
//   bench_startup [FOLDER]          starts in FOLDER (else where it is run)
//   bench_startup --fill FOLDER N   puts N protocol files into FOLDER, with
//                                   last-write times spread over the years
//   bench_startup --list FOLDER     only lists FOLDER's protocol files with
//                                   their times, one look at each: the floor
//                                   under the start-up in a big folder
#include "firstpaint.h"
#include "fullmonth.h"
#include "platform/dirlisting.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// A central office's archive: stations 000 to 999, each with its months, all
// files as full as a protocol gets. The times are not in name order, so that
// the newest is found only by looking at every one.
int fill(const QString &folder, int count) {
    if (!QDir().mkpath(folder))
        return EXIT_FAILURE;
    GridModel grid;
    const QDateTime start(QDate(1990, 1, 1), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        ProtocolHeader header = fullmonth::header(i % 12 + 1, 1990 + (i / 12) % 100);
        header[ProtocolHeader::StationNumber] = QString::number(i / 1200).rightJustified(3, u'0');
        if (i == 0)
            fullmonth::fill(grid, header);
        const protocolfile::Prepared file = protocolfile::prepare(header, FormHeaderLabels, grid);
        QFile out(QDir(folder).filePath(file.fileName));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() ||
            !out.setFileTime(start.addSecs((static_cast<qint64>(i) * 7919 % count) * 3600),
                             QFileDevice::FileModificationTime)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 4 && qstrcmp(argv[1], "--fill") == 0)
        return fill(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], "--list") == 0) {
        const auto entries =
            listTimedEntries(QString::fromLocal8Bit(argv[2]), hasProtocolExtension);
        std::printf("%zu\n", entries.size());
        return EXIT_SUCCESS;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    const QString folder = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    auto *form = new TForm1(QFileInfo(folder).absoluteFilePath());
    // The grid is the form's largest part; the header controls and the save
    // button are painted in the same pass, which ends before the quit.
    new QuitAfterFirstPaint(
        form->findChild<StringGrid *>(QStringLiteral("StringGrid1"))->viewport());
    failIfNeverPainted();
    form->showAndStart();
    return QApplication::exec();
}
