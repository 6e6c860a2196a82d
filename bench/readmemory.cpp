// The memory that reopening one file for correction takes: the file read
// and checked as "Oprava" reads it, then the peak resident size of the
// process against its size before the read, and the file's size.
//
//   bench_readmemory FILE
#include "platform/error.h"
#include "storage/correctionreader.h"

#include <QFileInfo>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fputs("usage: bench_readmemory FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long before = peakKiB();
    CorrectionReader reader;
    QString outcome = QStringLiteral("read");
    try {
        reader.read(path);
    } catch (const ProtokolError &e) {
        outcome = e.message();
    }
    const long after = peakKiB();
    const double fileMiB = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("%-24s file %.1f MiB, peak grew by %.1f MiB (%.2f x the file): %s\n",
                qPrintable(QFileInfo(path).fileName()), fileMiB,
                static_cast<double>(after - before) / 1024.0,
                fileMiB > 0 ? static_cast<double>(after - before) / 1024.0 / fileMiB : 0.0,
                qPrintable(outcome.left(60)));
    return EXIT_SUCCESS;
}
