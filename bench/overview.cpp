// SPDX-License-Identifier: GPL-3.0-or-later
// The archive overview of 10,000 protocol files (a hundred stations' eight
// years and four months), against reading the same files' bytes alone: what
// is left of the difference is the reader's and the means' own work. Also the
// same overview compared with the international number, against it without.
#include "overview/overview.h"
#include "fullmonth.h"
#include "silso.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

namespace {

constexpr int Stations = 100;
constexpr int Months = 100;
constexpr int FileCount = Stations * Months;

// Made once for both benchmarks. The files are written directly, not through
// writeFileSafely: syncing 10,000 files to the disk would take minutes and
// time nothing the overview does.
struct Archive {
    QTemporaryDir dir;
    QString error;
};

std::unique_ptr<Archive> makeArchive() {
    auto archive = std::make_unique<Archive>();
    if (!archive->dir.isValid()) {
        archive->error = QStringLiteral("no temporary directory");
        return archive;
    }
    try {
        for (int m = 0; m < Months; ++m) {
            const int month = m % 12 + 1;
            const int year = 2015 + m / 12;
            ProtocolHeader header = fullmonth::header(month, year);
            GridModel grid;
            fullmonth::fill(grid, header);
            for (int station = 1; station <= Stations; ++station) {
                header[ProtocolHeader::StationNumber] =
                    QStringLiteral("%1").arg(station, 3, 10, QLatin1Char('0'));
                const protocolfile::Prepared file =
                    protocolfile::prepare(header, FormHeaderLabels, grid);
                QFile out(protocolfile::filePath(archive->dir.path(), file.fileName));
                if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
                    archive->error = out.errorString();
                    return archive;
                }
            }
        }
    } catch (const std::exception &error) {
        archive->error = QString::fromUtf8(error.what());
    }
    return archive;
}

const Archive &archive() {
    static const std::unique_ptr<Archive> made = makeArchive();
    return *made;
}

// The overview of the archive, with the series when one is given. A table
// that is not the whole archive would time the wrong work: the first read
// is checked before any is timed.
void timeOverview(benchmark::State &state, const InternationalSeries *series) {
    const Archive &files = archive();
    if (!files.error.isEmpty()) {
        state.SkipWithError(files.error.toUtf8().constData());
        return;
    }
    try {
        const Overview check = readOverview(files.dir.path(), {}, nullptr, series);
        bool whole = check.rows.size() == FileCount && check.passedOver.empty() &&
                     check.rows.front().days == 31;
        // Every month of the archive lies within the series: all 31 days of
        // the first are compared.
        if (series) {
            whole = whole && check.rows.front().international &&
                    check.rows.front().international->days == 31 &&
                    check.rows.back().international && check.rows.back().international->days != 0;
        }
        if (!whole) {
            state.SkipWithError(series ? "the archive did not compare as written"
                                       : "the archive did not read back as written");
            return;
        }
        for (auto _ : state) {
            const Overview overview = readOverview(files.dir.path(), {}, nullptr, series);
            benchmark::DoNotOptimize(overview.rows.data());
            benchmark::ClobberMemory();
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BM_OverviewOf10000Files(benchmark::State &state) {
    timeOverview(state, nullptr);
}
BENCHMARK(BM_OverviewOf10000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each month also compared with a series of 75,000 days, parsed once
// beforehand as the window and the command line read it once.
void BM_OverviewOf10000FilesWithSeries(benchmark::State &state) {
    try {
        const InternationalSeries series = parseInternationalSeries(silso::file());
        timeOverview(state, &series);
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_OverviewOf10000FilesWithSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same listing and the same files read whole, nothing parsed.
void BM_BytesOf10000Files(benchmark::State &state) {
    const Archive &files = archive();
    if (!files.error.isEmpty()) {
        state.SkipWithError(files.error.toUtf8().constData());
        return;
    }
    const QDir dir(files.dir.path());
    qint64 bytes = 0;
    for (auto _ : state) {
        QStringList names = dir.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        names.removeIf([](const QString &name) { return !hasProtocolExtension(name); });
        bytes = 0;
        for (const QString &name : std::as_const(names)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                state.SkipWithError("a file could not be opened");
                return;
            }
            const QByteArray content = file.readAll();
            bytes += content.size();
            benchmark::DoNotOptimize(content.constData());
        }
        if (names.size() != FileCount) {
            state.SkipWithError("the archive is not all there");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BytesOf10000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
