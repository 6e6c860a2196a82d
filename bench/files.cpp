// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a full month's protocol file, opening it again for correction, and
// the start-up's search for the newest protocol among two years of them.
#include "fullmonth.h"
#include "platform/savefile.h"
#include "protocol/calendar.h"
#include "protocol/sheetcontent.h"
#include "storage/draft.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <optional>

namespace {

// What "Uložit" does once both questions are answered yes: the name and the
// bytes, then the file replaced as a whole. Every round replaces the file of
// the round before, as saving the same month again does.
void BM_SaveFullMonth(benchmark::State &state) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    GridModel grid;
    const ProtocolHeader header = fullmonth::header();
    fullmonth::fill(grid, header);
    try {
        for (auto _ : state) {
            const protocolfile::Prepared file =
                protocolfile::prepare(header, FormHeaderLabels, grid);
            writeFileSafely(protocolfile::filePath(dir.path(), file.fileName), file.bytes);
            benchmark::DoNotOptimize(file.bytes.constData());
            benchmark::ClobberMemory();
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SaveFullMonth)->Unit(benchmark::kMicrosecond);

// The draft of a full month, as the form keeps it about once a second while
// the user types. The form's own thread only takes the sheet's content from
// the grid and hands it to the draft's thread (BM_DraftHandOver); that
// thread makes the bytes and replaces the file as a whole, on the disk the
// temporary folder is on (BM_DraftWrite).
struct FullMonthDraft {
    QTemporaryDir drafts;
    QTemporaryDir folder;
    GridModel grid;
    ProtocolHeader header = fullmonth::header();
    std::unique_ptr<DraftStore> store;

    // False, with the benchmark skipped, when there is nowhere to write.
    bool ready(benchmark::State &state) {
        if (!drafts.isValid() || !folder.isValid()) {
            state.SkipWithError("no temporary directory");
            return false;
        }
        fullmonth::fill(grid, header);
        try {
            store = claimOwnDraft(drafts.path(), folder.path());
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return false;
        }
        return true;
    }
};

void BM_DraftHandOver(benchmark::State &state) {
    FullMonthDraft draft;
    if (!draft.ready(state))
        return;
    QObject context;
    for (auto _ : state) {
        draft.store->writeInBackground(sheetContent(draft.header, 31, draft.grid), &context,
                                       [](const std::optional<QString> &) {});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DraftHandOver)->Unit(benchmark::kMicrosecond);

void BM_DraftWrite(benchmark::State &state) {
    FullMonthDraft draft;
    if (!draft.ready(state))
        return;
    const SheetContent sheet = sheetContent(draft.header, 31, draft.grid);
    try {
        for (auto _ : state) {
            draft.store->write(sheet);
            benchmark::ClobberMemory();
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_DraftWrite)->Unit(benchmark::kMicrosecond);

// What "Oprava" does before the summation: the whole file read and checked,
// then the day rows put into the grid.
void BM_ReopenFullMonth(benchmark::State &state) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    GridModel saved;
    const ProtocolHeader header = fullmonth::header();
    fullmonth::fill(saved, header);
    GridModel grid;
    fillStartTexts(grid);
    ProtocolReader reader;
    try {
        const protocolfile::Prepared file = protocolfile::prepare(header, FormHeaderLabels, saved);
        const QString path = protocolfile::filePath(dir.path(), file.fileName);
        writeFileSafely(path, file.bytes);
        // A file that does not come back as saved would time the wrong work.
        const CorrectionData check = reader.read(path);
        if (check.header.values != header.values ||
            check.cell(GridModel::RemarkColumn, 31) !=
                saved.text(GridModel::RemarkColumn, GridModel::LastDayRow)) {
            state.SkipWithError("the file did not read back as it was saved");
            return;
        }
        for (auto _ : state) {
            const CorrectionData data = reader.read(path);
            loadDayRows(grid, data);
            benchmark::DoNotOptimize(data.days.data());
            benchmark::DoNotOptimize(grid);
            benchmark::ClobberMemory();
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_ReopenFullMonth)->Unit(benchmark::kMicrosecond);

// The start-up's header: a station's directory after two years of protocols,
// each month saved at its end, so that the times decide which one is newest.
void BM_LastHeaderOfTwoYears(benchmark::State &state) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    constexpr int FirstYear = 2022;
    constexpr int Years = 2;
    try {
        for (int year = FirstYear; year < FirstYear + Years; ++year) {
            for (int month = 1; month <= 12; ++month) {
                GridModel grid;
                const ProtocolHeader header = fullmonth::header(month, year);
                fullmonth::fill(grid, header);
                const protocolfile::Prepared file =
                    protocolfile::prepare(header, FormHeaderLabels, grid);
                const QString path = protocolfile::filePath(dir.path(), file.fileName);
                writeFileSafely(path, file.bytes);
                QFile saved(path);
                const QDateTime savedAt(QDate(year, month, daysInMonth(month, year)), QTime(20, 0));
                if (!saved.open(QIODevice::ReadWrite) ||
                    !saved.setFileTime(savedAt, QFileDevice::FileModificationTime)) {
                    state.SkipWithError("cannot set a file's time");
                    return;
                }
            }
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    const std::optional<ProtocolHeader> check = readLastHeader(dir.path());
    if (!check || (*check)[ProtocolHeader::Month] != QStringLiteral("12") ||
        (*check)[ProtocolHeader::Year] != QString::number(FirstYear + Years - 1)) {
        state.SkipWithError("the newest protocol was not the one found");
        return;
    }
    for (auto _ : state) {
        std::optional<ProtocolHeader> header = readLastHeader(dir.path());
        benchmark::DoNotOptimize(header);
        benchmark::ClobberMemory();
    }
    state.counters["files"] = Years * 12;
}
BENCHMARK(BM_LastHeaderOfTwoYears)->Unit(benchmark::kMicrosecond);

} // namespace
