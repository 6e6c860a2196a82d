// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/international.h"
#include "overview/overview.h"
#include "overview/overviewseries.h"

#include <QFuture>
#include <QWidget>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class ProtocolSheet;
class QChartView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
template <typename T> class QFutureWatcher;
class OverviewTableModel;
class OverviewSortModel;

// "Přehled pozorování": the protocols of a folder as a table and charts of
// the relative number. Non-modal; it deletes itself when closed. What it
// shows is made in the core (overview/); this is its wiring.
class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    // The folder is read in the background as soon as the window is shown.
    // The sheet's day rows are copied for the chart of the month on the sheet.
    // Boxes go through the dialogs given for this window (Dialogs::forWindow).
    OverviewWindow(const QString &folder, const ProtocolSheet &sheet,
                   const std::shared_ptr<Dialogs> &dialogs, QWidget *parent = nullptr);
    ~OverviewWindow() override;

    // What reads the folder on a thread of the pool; readOverview unless
    // replaced before the window is first shown. The cancel flag is raised by
    // the time a call of progress returns after "Zrušit" or the window's
    // closing, so the reading stops after the file it is in. The series is
    // the international number the rows are compared with, or null.
    using Reader =
        std::function<Overview(const QString &folder, const OverviewProgress &progress,
                               const std::atomic<bool> *cancel, const InternationalSeries *series)>;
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
    // "Mezinárodní číslo…": a file of the international sunspot number, read
    // and remembered; the folder is read again and compared with it. A file
    // that cannot be read changes nothing.
    void chooseInternationalNumber();

    // The station numbers (without the blanks around them) whose rows the
    // table and the charts show: every station of the folder but those the
    // user has unticked in the list beside the table. Kept while the folder
    // is read again; a station new to the folder is shown.
    StationChoice chosenStations() const;
    // "Vše" and "Nic": every station of the list ticked, or none.
    void chooseAllStations();
    void chooseNoStation();
    // "Podrobnosti…": the files passed over, each with its reason, in a box.
    void showPassedOver();

    // Where the last file of the international number chosen is remembered
    // (QSettings, the user's scope), and read again when a window opens.
    static QString rememberedSeriesKey();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the reading hands back. A cancelled future keeps neither results
    // nor exceptions, and "Zrušit" still shows what was read: the task leaves
    // both here.
    struct Outcome {
        Overview overview;
        std::exception_ptr failure;
    };
    void buildControls();
    // The remembered file's series, or why it could not be read.
    std::optional<QString> readRememberedSeries();
    void startReading();
    void showProgress(int done);
    void finishReading();
    void showOverview();
    // The station list as the overview's stations, ticked as chosen.
    void fillStationList();
    void stationTicked(QListWidgetItem *item);
    // The table's rows and the charts' lines of the chosen stations.
    void showChosen();
    // The table's columns within its width (fitTextColumns: the names take
    // what the numbers leave).
    void fitColumns();
    void fitTextColumns();
    QString summaryText() const;
    QString passedOverText() const;
    QString comparisonText() const;
    void stopReader();

    QString m_folder;
    std::shared_ptr<Dialogs> m_dialogs;
    DayChartData m_sheetDays;
    Reader m_reader;
    Overview m_overview;
    // The international number the folder is compared with, and its file.
    std::shared_ptr<const InternationalSeries> m_series;
    QString m_seriesPath;
    // Why the remembered file could not be read, until it has been told.
    std::optional<QString> m_seriesFailure;
    // The stations unticked in the list, by number: what stays of the choice
    // when the folder is read again.
    StationChoice m_unchosen;

    QFuture<void> m_future;
    QFutureWatcher<void> *m_watcher = nullptr;
    std::shared_ptr<Outcome> m_outcome;
    bool m_started = false;
    bool m_reading = false;

    QLabel *m_folderLabel = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_details = nullptr;
    QListWidget *m_stations = nullptr;
    QPushButton *m_allStations = nullptr;
    QPushButton *m_noStation = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTableView *m_table = nullptr;
    OverviewTableModel *m_model = nullptr;
    OverviewSortModel *m_sorted = nullptr;
    QTabWidget *m_charts = nullptr;
    QChartView *m_monthlyView = nullptr;
    QChartView *m_hemisphereView = nullptr;
    QChartView *m_dayView = nullptr;
    QChartView *m_comparisonView = nullptr;
    QChartView *m_coefficientView = nullptr;
    QPushButton *m_saveTable = nullptr;
    QPushButton *m_saveChart = nullptr;
    QPushButton *m_international = nullptr;
};
