// SPDX-License-Identifier: GPL-3.0-or-later
// The file of the international daily sunspot number, 75,000 lines (1818 to
// 2023), read from the disk and parsed from memory.
//   bench_international                   runs the benchmarks
//   bench_international --make <file>     writes such a file, for run.sh's
//                                         whole-process runs of the overview
#include "overview/international.h"
#include "silso.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Both benchmarks check the series before timing: one read wrongly would
// time the wrong work.
bool readsBack(const InternationalSeries &series) {
    // Line 1 of the file is 1 January 1818, line 75,000 is 5 May 2023.
    const std::optional<InternationalDay> first = series.day(1818, 1, 1);
    const std::optional<InternationalDay> last = series.day(2023, 5, 5);
    // The order of the tests matters: each optional is known to hold a day before it is
    // dereferenced. The missing 6 May shows that the series ends where the file does.
    return first && first->value == 0 && last && last->provisional && !series.day(2023, 5, 6);
}

void BM_ParseInternationalSeries(benchmark::State &state) {
    const QByteArray bytes = silso::file();
    try {
        if (!readsBack(parseInternationalSeries(bytes))) {
            state.SkipWithError("the file did not read back as made");
            return;
        }
        for (auto _ : state) {
            const InternationalSeries series = parseInternationalSeries(bytes);
            // Handing over the address makes the series count as used, so the compiler cannot drop
            // the parse. The series is destroyed within the round, so freeing it is timed too.
            benchmark::DoNotOptimize(&series);
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    // Totals over all rounds, from which the library derives rates: 10 rounds count as 750,000
    // lines.
    state.SetItemsProcessed(state.iterations() * silso::FileLines);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseInternationalSeries)->Unit(benchmark::kMillisecond);

void BM_ReadInternationalSeries(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SN_d_tot_V2.0.csv"));
    const QByteArray bytes = silso::file();
    QFile file(path);
    // Tested left to right, so nothing is opened unless the directory exists; a short write counts
    // as a failure too.
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    // QFile buffers its writes: without closing, the reader, which opens the path anew, could miss
    // the last bytes.
    file.close();
    try {
        if (!readsBack(readInternationalSeries(path))) {
            state.SkipWithError("the file did not read back as written");
            return;
        }
        for (auto _ : state) {
            const InternationalSeries series = readInternationalSeries(path);
            benchmark::DoNotOptimize(&series);
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    state.SetItemsProcessed(state.iterations() * silso::FileLines);
    // The size of one file, not multiplied by the rounds as the item count is.
    state.counters["MiB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
// Measured by wall clock, because time spent waiting for the disk does not show up as CPU time.
BENCHMARK(BM_ReadInternationalSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    // Taken before the benchmark library sees the arguments, since it would report --make as
    // unrecognized.
    if (argc >= 2 && std::strcmp(argv[1], "--make") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: bench_international --make <file>\n");
            return 2;
        }
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = silso::file();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "bench_international: %s\n", qPrintable(file.errorString()));
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left besides the program
    // name is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
