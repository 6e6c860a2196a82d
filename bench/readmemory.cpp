// SPDX-License-Identifier: GPL-3.0-or-later
// The time and the memory of taking one file in, the largest and
// worst-shaped included: the wall time of the step, the peak resident size of
// the process against its peak just before it, and the file's size.
//
//   bench_readmemory reopen FILE        the file read and checked as "Oprava"
//                                       reads it (the reader alone)
//   bench_readmemory restore FILE       the start-up header restored from a
//                                       folder holding only FILE (the reader
//                                       alone)
//   bench_readmemory form-reopen FILE   "Oprava" on the form, FILE chosen: read,
//                                       put into the header boxes and the grid,
//                                       summed, the window painted
//   bench_readmemory form-restore FILE  the form started in a folder holding
//                                       only FILE, up to the window painted
//   bench_readmemory --make FOLDER      writes the protocol-shaped files of
//                                       the worst kinds into FOLDER
//
// The form's steps are measured after a form has been started and painted
// once in an empty folder, so what they add is the file's part alone.
#include "fullmonth.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

// The boxes of the form, answered without a person: the open dialog chooses
// the file, every question is answered "Ne", and the last box's text is kept.
class BenchDialogs : public Dialogs {
public:
    QString file;
    QString lastBox;

    void message(const QString &text) override { lastBox = text; }
    void information(const QString &text) override { lastBox = text; }
    bool question(const QString &text) override {
        lastBox = text;
        return false;
    }
    bool warningQuestion(const QString &text) override { return question(text); }
    Choice questionWithCancel(const QString &text) override {
        lastBox = text;
        return Choice::No;
    }
    void error(const QString &text) override { lastBox = text; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override {
        return file;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &,
                                    const QString &) override {
        return std::nullopt;
    }
};

// A folder holding only the file, through a link: the start-up reads it
// where it is, and no copy of 16 MiB has to be written first.
bool linkAlone(const QString &file, const QTemporaryDir &folder) {
    return folder.isValid() && QFile::link(QFileInfo(file).absoluteFilePath(),
                                           folder.filePath(QFileInfo(file).fileName()));
}

void paint(TForm1 &form) {
    form.repaint();
    QCoreApplication::processEvents();
}

QString headerOutcome(const ProtocolHeader &header) {
    return QStringLiteral("station name of %1 characters")
        .arg(header[ProtocolHeader::StationName].size());
}

// What a step did, and its cost.
struct Measured {
    double milliseconds = 0;
    long grewKiB = 0;
    QString outcome;
};

Measured measure(const std::function<QString()> &step) {
    const long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    Measured m;
    m.outcome = step();
    m.milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    m.grewKiB = peakKiB() - before;
    return m;
}

Measured reopen(const QString &path) {
    return measure([&] {
        ProtocolReader reader;
        try {
            return headerOutcome(reader.read(path).header);
        } catch (const ProtokolError &e) {
            return e.message();
        }
    });
}

Measured restore(const QString &path) {
    QTemporaryDir folder;
    if (!linkAlone(path, folder))
        return {0, 0, QStringLiteral("no folder for the file")};
    return measure([&] {
        const std::optional<ProtocolHeader> header = readLastHeader(folder.path());
        return header ? headerOutcome(*header) : QStringLiteral("passed over");
    });
}

// A form started in the folder and painted.
std::unique_ptr<TForm1> startForm(const QString &folder,
                                  const std::shared_ptr<BenchDialogs> &dialogs) {
    auto form = std::make_unique<TForm1>(folder, dialogs);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->showAndStart();
    paint(*form);
    return form;
}

Measured formReopen(const QString &path) {
    QTemporaryDir empty;
    if (!empty.isValid())
        return {0, 0, QStringLiteral("no folder to start in")};
    auto dialogs = std::make_shared<BenchDialogs>();
    dialogs->file = QFileInfo(path).absoluteFilePath();
    const std::unique_ptr<TForm1> form = startForm(empty.path(), dialogs);
    return measure([&] {
        form->findChild<QPushButton *>(QStringLiteral("Oprava"))->click();
        paint(*form);
        return dialogs->lastBox.isEmpty() ? headerOutcome(form->sheet().header())
                                          : dialogs->lastBox;
    });
}

Measured formRestore(const QString &path) {
    QTemporaryDir empty;
    QTemporaryDir folder;
    if (!empty.isValid() || !linkAlone(path, folder))
        return {0, 0, QStringLiteral("no folder to start in")};
    auto dialogs = std::make_shared<BenchDialogs>();
    startForm(empty.path(), dialogs).reset();
    QCoreApplication::processEvents();
    return measure([&] {
        const std::unique_ptr<TForm1> form = startForm(folder.path(), dialogs);
        return headerOutcome(form->sheet().header());
    });
}

// The full month as the program saves it, one line changed by the given
// function before the lines are written.
bool writeMonth(const QString &path, const std::function<void(QStringList &)> &change) {
    GridModel grid;
    const ProtocolHeader header = fullmonth::header();
    fullmonth::fill(grid, header);
    QStringList lines = protocolfile::lines(header, FormHeaderLabels, grid);
    change(lines);
    const QByteArray bytes = protocolfile::encodeLines(lines);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The text of line `line` (0 on) with the field (1 on) made `length`
// characters long in all, of the letter a.
void lengthenField(QStringList &lines, int line, int field, qsizetype length) {
    QStringList fields = lines[line].split(u';');
    const qsizetype others = lines[line].size() - fields[field - 1].size();
    fields[field - 1] = QString(std::max<qsizetype>(length - others, 0), u'a');
    lines[line] = fields.join(u';');
}

// The protocol-shaped files of the worst kinds; the plain shapes (one byte
// over and over) are made by bench/run.sh.
int make(const QString &folder) {
    const QDir dir(folder);
    constexpr qsizetype MiB = 1024 * 1024;
    // The text of a file a few bytes short of the largest read, its last
    // line end not counted.
    constexpr qsizetype AlmostMax = MaxInputFileBytes - 8 - 2;
    const bool written =
        // A full month, the yardstick.
        writeMonth(dir.filePath(QStringLiteral("month.csv")), [](QStringList &) {}) &&
        // Its station name 15 MiB long.
        writeMonth(dir.filePath(QStringLiteral("station-name.csv")),
                   [](QStringList &lines) { lengthenField(lines, 0, 20, 15 * MiB); }) &&
        // The grid's caption row, then ";" on the same line up to a few
        // bytes short of the largest file read.
        writeMonth(dir.filePath(QStringLiteral("caption-semicolons.csv")),
                   [](QStringList &lines) {
                       const QString captions = lines[0].section(u';', 0, 16) + u';';
                       lines = QStringList{captions + QString(AlmostMax - captions.size(), u';')};
                   }) &&
        // The whole first line, then one line of ";" as long.
        writeMonth(
            dir.filePath(QStringLiteral("semicolon-line-2.csv")),
            [](QStringList &lines) {
                lines = QStringList{lines[0], QString(AlmostMax - lines[0].size() - 2, u';')};
            }) &&
        // Every one of the 37 lines as long as a line may be: the header
        // values but the month and the year, and the remarks of the other
        // lines, fill them up; the file is read as a protocol.
        writeMonth(dir.filePath(QStringLiteral("lines-at-bound.csv")), [](QStringList &lines) {
            for (int line = 0; line < lines.size(); ++line) {
                const bool headerValue = line < ProtocolHeader::FieldCount &&
                                         line != ProtocolHeader::Month &&
                                         line != ProtocolHeader::Year;
                lengthenField(lines, line, headerValue ? 20 : 17, MaxLineBytes);
            }
        });
    if (!written) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(folder));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fputs("usage: bench_readmemory reopen|restore|form-reopen|form-restore FILE\n"
                   "       bench_readmemory --make FOLDER\n",
                   stderr);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == QStringLiteral("--make"))
        return make(path);

    Measured m;
    if (mode == QStringLiteral("reopen")) {
        m = reopen(path);
    } else if (mode == QStringLiteral("restore")) {
        m = restore(path);
    } else if (mode == QStringLiteral("form-reopen") || mode == QStringLiteral("form-restore")) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Protokol"));
        m = mode == QStringLiteral("form-reopen") ? formReopen(path) : formRestore(path);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    const double fileMiB = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    const double grewMiB = static_cast<double>(m.grewKiB) / 1024.0;
    std::printf("%-12s %-24s file %5.1f MiB, %8.1f ms, peak grew by %6.1f MiB (%5.2f x the "
                "file): %s\n",
                argv[1], qPrintable(QFileInfo(path).fileName()), fileMiB, m.milliseconds, grewMiB,
                fileMiB > 0 ? grewMiB / fileMiB : 0.0, qPrintable(m.outcome.left(70)));
    return EXIT_SUCCESS;
}
