// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overview.h"

#include <QPointF>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class Dialogs;
class GridModel;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class OverviewTableModel;
class OverviewSortModel;

// "Přehled pozorování": the protocols of a folder as a table and charts of
// the relative number. Non-modal; it deletes itself when closed.
class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    // The folder is read in the background as soon as the window is shown.
    // The sheet's day rows are copied for the chart of the month on the sheet.
    // Boxes go through the real dialogs.
    OverviewWindow(const QString &folder, const GridModel &sheet, QWidget *parent = nullptr);
    // The same, showing its boxes through the given dialogs (the form's own).
    OverviewWindow(const QString &folder, const GridModel &sheet, std::shared_ptr<Dialogs> dialogs,
                   QWidget *parent = nullptr);
    ~OverviewWindow() override;

    // What reads the folder on the background thread; readOverview unless
    // replaced before the window is first shown.
    using Reader = std::function<Overview(const QString &folder, const OverviewProgress &progress,
                                          const std::atomic<bool> *cancel)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

    // True while the folder is being read.
    bool isReading() const { return m_reading; }
    // The overview as last read (empty before the reading has finished).
    const Overview &overview() const { return m_overview; }

    // "Uložit tabulku": the table as CSV into a file the user names.
    void saveTable();
    // "Uložit graf": the chart in front as PNG or SVG, by the name's ending.
    void saveChart();
    // "Zrušit": stops the reading after the file it is in.
    void cancelReading();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Outcome;
    void buildControls();
    void startReading();
    void showProgress(int done, int total);
    void finishReading(const Outcome &outcome);
    void showOverview();
    QString summaryText() const;
    void stopReader();

    QString m_folder;
    std::shared_ptr<Dialogs> m_dialogs;
    std::vector<QPointF> m_sheetDays;
    int m_sheetLastDay = 31;
    Reader m_reader;
    Overview m_overview;

    std::atomic<bool> m_cancel{false};
    // The reading's progress, and whether a call showing it is queued.
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::atomic<bool> m_progressQueued{false};
    std::thread m_thread;
    bool m_started = false;
    bool m_reading = false;

    QLabel *m_folderLabel = nullptr;
    QLabel *m_summary = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTableView *m_table = nullptr;
    OverviewTableModel *m_model = nullptr;
    OverviewSortModel *m_sorted = nullptr;
    QTabWidget *m_charts = nullptr;
    QChartView *m_monthlyView = nullptr;
    QChartView *m_hemisphereView = nullptr;
    QChartView *m_dayView = nullptr;
    QPushButton *m_saveTable = nullptr;
    QPushButton *m_saveChart = nullptr;
};
