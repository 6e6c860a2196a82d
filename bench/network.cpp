// SPDX-License-Identifier: GPL-3.0-or-later
// The overview of a network: the 151 built-in stations over eleven years,
// 19,932 protocol files. The folder read; the charts' data for every station
// (the network's mean and band) and for ten (a line each); the window from
// its first showing until it shows the charts, and from the end of the
// reading until then; a change of the station choice, as "Nic" and "Vše"
// and one station unticked; the table sorted by a caption. With BENCH_NETWORK_DIR set the archive
// is written there and kept (for a look at the window), else into a temporary folder.
#include "fullmonth.h"
#include "overview/comparisonseries.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewwindow.h"
#include "platform/dialogs.h"
#include "protocol/protocolsheet.h"
#include "stations/stationtable.h"
#include "storage/protocolformat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

namespace {

constexpr int Stations = StationTable::BuiltInCount;
constexpr int Months = 11 * 12;
constexpr int FileCount = Stations * Months; // 19,932

struct Archive {
    std::unique_ptr<QTemporaryDir> temporary;
    QString path;
    QString error;
};

// Station s's month m: every day observed as the full month has it, "r"
// shifted by the station and the month so that the stations differ.
std::unique_ptr<Archive> makeArchive() {
    auto archive = std::make_unique<Archive>();
    archive->path = qEnvironmentVariable("BENCH_NETWORK_DIR");
    if (archive->path.isEmpty()) {
        archive->temporary = std::make_unique<QTemporaryDir>();
        if (!archive->temporary->isValid()) {
            archive->error = QStringLiteral("no temporary directory");
            return archive;
        }
        archive->path = archive->temporary->path();
    } else if (!QDir().mkpath(archive->path)) {
        archive->error = QStringLiteral("the folder cannot be made");
        return archive;
    }
    const StationTable table = StationTable::builtIn();
    try {
        int written = 0;
        for (int m = 0; m < Months; ++m) {
            const int month = m % 12 + 1;
            const int year = 2014 + m / 12;
            ProtocolHeader header = fullmonth::header(month, year);
            GridModel grid;
            fullmonth::fill(grid, header);
            const int days = daysInMonth(month, year);
            for (int station = 1; station <= Stations; ++station) {
                header[ProtocolHeader::StationNumber] = table.code(station);
                header[ProtocolHeader::StationName] = table.label(station).trimmed();
                for (int day = 1; day <= days; ++day) {
                    const int r = 20 + (station * 7 + m * 3 + day) % 90;
                    grid.setText(GridModel::RColumn, GridModel::FirstDayRow + day - 1,
                                 QString::number(r));
                }
                const protocolfile::Prepared file =
                    protocolfile::prepare(header, FormHeaderLabels, grid);
                QFile out(protocolfile::filePath(archive->path, file.fileName));
                if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
                    archive->error = out.errorString();
                    return archive;
                }
                ++written;
            }
        }
        if (written != FileCount)
            archive->error = QStringLiteral("%1 files written").arg(written);
    } catch (const std::exception &error) {
        archive->error = QString::fromUtf8(error.what());
    }
    return archive;
}

const Archive &archive() {
    static const std::unique_ptr<Archive> made = makeArchive();
    return *made;
}

const Overview &overview() {
    static const Overview read = readOverview(archive().path);
    return read;
}

bool ready(benchmark::State &state) {
    if (!archive().error.isEmpty()) {
        state.SkipWithError(archive().error.toUtf8().constData());
        return false;
    }
    if (overview().rows.size() != std::size_t(FileCount) || !overview().passedOver.empty()) {
        state.SkipWithError("the archive did not read back as written");
        return false;
    }
    return true;
}

StationChoice firstStations(int count) {
    StationChoice chosen;
    const StationTable table = StationTable::builtIn();
    for (int station = 1; station <= count; ++station)
        chosen.insert(table.code(station));
    return chosen;
}

void BM_NetworkRead(benchmark::State &state) {
    if (!ready(state))
        return;
    for (auto _ : state) {
        const Overview read = readOverview(archive().path);
        benchmark::DoNotOptimize(read.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_NetworkRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four charts' data, as the window makes them for a choice.
void chartData(benchmark::State &state, int chosenCount) {
    if (!ready(state))
        return;
    const StationChoice chosen = firstStations(chosenCount);
    for (auto _ : state) {
        const TimeChartData monthly = monthlyChartData(overview().rows, chosen);
        const TimeChartData halves = hemisphereChartData(overview().rows, chosen);
        const TimeChartData comparison = comparisonChartData(overview().rows, chosen);
        const TimeChartData coefficient = coefficientChartData(overview().rows, chosen);
        benchmark::DoNotOptimize(monthly.lines.data());
        benchmark::DoNotOptimize(halves.lines.data());
        benchmark::DoNotOptimize(comparison.lines.data());
        benchmark::DoNotOptimize(coefficient.lines.data());
    }
}

void BM_NetworkChartDataAllStations(benchmark::State &state) {
    chartData(state, Stations);
}
BENCHMARK(BM_NetworkChartDataAllStations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NetworkChartDataTenStations(benchmark::State &state) {
    chartData(state, MaxStationLines);
}
BENCHMARK(BM_NetworkChartDataTenStations)->Unit(benchmark::kMillisecond)->UseRealTime();

class SilentDialogs : public Dialogs {
public:
    void message(const QString &) override {}
    void information(const QString &) override {}
    bool question(const QString &) override { return false; }
    bool warningQuestion(const QString &) override { return false; }
    Choice questionWithCancel(const QString &) override { return Choice::Cancel; }
    void error(const QString &) override {}
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &,
                                    const QString &) override {
        return std::nullopt;
    }
};

// The window over the folder, at the size it takes on a screen of 1366 × 768;
// with a reader that hands over the overview already read, what is timed is
// the window's own work once the reading has ended.
std::unique_ptr<OverviewWindow> openWindow(const ProtocolSheet &sheet, bool preRead) {
    auto window =
        std::make_unique<OverviewWindow>(archive().path, sheet, std::make_shared<SilentDialogs>());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (preRead) {
        window->setReader([](const QString &, const OverviewProgress &, const std::atomic<bool> *,
                             const InternationalSeries *) { return overview(); });
    }
    window->resize(1300, 728);
    window->show();
    QElapsedTimer limit;
    limit.start();
    while (window->isReading() || !window->overview().filesRead) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (limit.elapsed() > 120000)
            return nullptr;
    }
    // The charts painted.
    QCoreApplication::processEvents();
    return window;
}

void windowShows(benchmark::State &state, bool preRead) {
    if (!ready(state))
        return;
    const ProtocolSheet sheet;
    for (auto _ : state) {
        std::unique_ptr<OverviewWindow> window = openWindow(sheet, preRead);
        if (!window) {
            state.SkipWithError("the window did not read the folder");
            return;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_WindowReadsAndShowsTheNetwork(benchmark::State &state) {
    windowShows(state, false);
}
BENCHMARK(BM_WindowReadsAndShowsTheNetwork)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowShowsTheNetworkOnceRead(benchmark::State &state) {
    windowShows(state, true);
}
BENCHMARK(BM_WindowShowsTheNetworkOnceRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// A change of the choice through the window's own controls: the table
// filtered and the four charts drawn again, then painted.
void choiceChange(benchmark::State &state, const char *what) {
    if (!ready(state))
        return;
    const ProtocolSheet sheet;
    std::unique_ptr<OverviewWindow> window = openWindow(sheet, true);
    if (!window) {
        state.SkipWithError("the window did not read the folder");
        return;
    }
    auto *all = window->findChild<QPushButton *>(QStringLiteral("VseStanice"));
    auto *none = window->findChild<QPushButton *>(QStringLiteral("ZadnaStanice"));
    auto *list = window->findChild<QListWidget *>(QStringLiteral("Stanice"));
    for (auto _ : state) {
        if (QByteArrayView(what) == "one") {
            QListWidgetItem *item = list->item(40);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        } else {
            QTest::mouseClick(none, Qt::LeftButton);
            QCoreApplication::processEvents();
            QTest::mouseClick(all, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    }
}

void BM_ChoiceNoneThenAll(benchmark::State &state) {
    choiceChange(state, "none-all");
}
BENCHMARK(BM_ChoiceNoneThenAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChoiceOneStationTicked(benchmark::State &state) {
    choiceChange(state, "one");
}
BENCHMARK(BM_ChoiceOneStationTicked)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on the caption of "r": 19,932 rows sorted, the columns fitted
// again (the sorted caption's arrow), the table painted.
void BM_TableSortedByACaption(benchmark::State &state) {
    if (!ready(state))
        return;
    const ProtocolSheet sheet;
    std::unique_ptr<OverviewWindow> window = openWindow(sheet, true);
    if (!window) {
        state.SkipWithError("the window did not read the folder");
        return;
    }
    auto *table = window->findChild<QTableView *>(QStringLiteral("Tabulka"));
    QHeaderView *header = table->horizontalHeader();
    const int column = OverviewTableModel::FirstMeanColumn + MeanR;
    for (auto _ : state) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TableSortedByACaption)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
