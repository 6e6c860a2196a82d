// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/files.h"
#include "common/overviewarchive.h"
#include "common/scripteddialogs.h"
#include "common/tempfolder.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"
#include "overviewwindow/overviewwindow.h"
#include "protocol/gridmodel.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineSeries>
#include <QPointer>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

// What the overview window's tests share: the window over a folder with
// scripted dialogs, and ways to read its table and charts.

inline QStringList columnTexts(const QTableView *table, int column) {
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

inline QStringList rowTexts(const QTableView *table, int row) {
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

inline int columnOf(const QTableView *table, const QString &caption) {
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == caption)
            return column;
    }
    return -1;
}

inline void clickCaption(QTableView *table, int column) {
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

inline QList<QPointF> points(const QLineSeries *series) {
    return series->points();
}

inline QLineSeries *seriesNamed(QChart *chart, const QString &name) {
    for (QAbstractSeries *s : chart->series()) {
        if (s->name() == name)
            return qobject_cast<QLineSeries *>(s);
    }
    return nullptr;
}

// The chart draws the core's lines, in their order, with their names and
// points.
inline void compareLines(QChart *chart, const ChartData &data) {
    const QList<QAbstractSeries *> series = chart->series();
    QCOMPARE(series.size(), qsizetype(data.lines.size()));
    for (qsizetype i = 0; i < series.size(); ++i) {
        const auto *line = qobject_cast<QLineSeries *>(series[i]);
        QVERIFY(line);
        QCOMPARE(line->name(), data.lines[std::size_t(i)].name);
        QCOMPARE(line->points(), data.lines[std::size_t(i)].points);
    }
}

// Reads as readOverview does, but stops after the first file until the
// window asks it to cancel, and records how the reading ended.
struct HeldReading {
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> endedCancelled{false};

    static OverviewWindow::Reader reader(const std::shared_ptr<HeldReading> &held) {
        return [held](const QString &folder, const OverviewProgress &progress,
                      const std::atomic<bool> *cancel, const InternationalSeries *series) {
            held->started = true;
            // The window raises the flag when a call of progress returns.
            const OverviewProgress holding = [&progress, cancel](int done, int total) {
                progress(done, total);
                if (done != 1)
                    return;
                const QDeadlineTimer limit(30000);
                while (!cancel->load() && !limit.hasExpired()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    progress(done, total);
                }
            };
            Overview overview = readOverview(folder, holding, cancel, series);
            held->endedCancelled = overview.cancelled;
            held->ended = true;
            return overview;
        };
    }
};

// A window over a temporary folder, its boxes answered by script. The test
// classes call setUp and tearDown from their init and cleanup.
class OverviewWindowTest : public QObject {
protected:
    void setUp() {
        dir = std::make_unique<QTemporaryDir>();
        VERIFY_TEMP_FOLDER(*dir);
        // The window remembers the file of the international number in the
        // user's settings: each test has settings of its own.
        settingsDir = std::make_unique<QTemporaryDir>();
        VERIFY_TEMP_FOLDER(*settingsDir);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir->path());
        dialogs = std::make_shared<ScriptedDialogs>();
    }
    void tearDown() {
        delete window;
        dir.reset();
        settingsDir.reset();
    }
    // Opens a window over the folder with the sheet and waits until it has
    // read the folder.
    OverviewWindow *open(const QString &folder, const ProtocolSheet &onTheForm) {
        window = new OverviewWindow(folder, onTheForm, dialogs);
        window->show();
        if (!QTest::qWaitForWindowExposed(window) ||
            !QTest::qWaitFor([this] { return !window->isReading(); }, 30000))
            return nullptr;
        return window;
    }
    OverviewWindow *openArchive() {
        overviewarchive::write(dir->path());
        return open(dir->path(), sheet);
    }
    template <typename T> T *child(const char *name) const {
        return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTemporaryDir> settingsDir;
    std::shared_ptr<ScriptedDialogs> dialogs;
    ProtocolSheet sheet;
    QPointer<OverviewWindow> window;
};
