// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewwindow.h"

#include "overview/comparisonseries.h"
#include "overview/overviewtable.h"
#include "overviewwindow/overviewcharts.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/formstyle.h"
#include "platform/guard.h"
#include "platform/savefile.h"
#include "platform/visibletext.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

template <typename W> W *named(W *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

QChartView *chartView(const QString &name, const QString &title) {
    auto *chart = new QChart;
    styleChart(chart, title);
    auto *view = named(new QChartView(chart), name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(formstyle::FormColour);
    view->setMinimumHeight(220);
    return view;
}

// More of the passed-over files than this are counted, not named, in the
// box of "Podrobnosti…", which stays within the screen; the summary's
// tooltip names them all.
constexpr int NamedPassedOver = 20;

// The station list beside the table, wide enough for a number and the start
// of a name; the whole name is its tooltip.
constexpr int StationListWidth = 230;

// The station's number in its item of the list.
constexpr int StationNumberRole = Qt::UserRole;

// The user's settings of the program, in a file of its own under the user's
// configuration (~/.config/Protokol/Protokol.ini), whatever the application
// object is called.
std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Protokol"), QStringLiteral("Protokol"));
}

QString passedOverItem(const PassedOverFile &file) {
    return visibleText(file.fileName) + QStringLiteral(" – ") + errorReportText(file.reason);
}

} // namespace

OverviewWindow::OverviewWindow(const QString &folder, const ProtocolSheet &sheet,
                               const std::shared_ptr<Dialogs> &dialogs, QWidget *parent)
    // The form stays on top of other windows; so must this one, or it would
    // open behind the form that opened it.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_folder(folder),
      m_dialogs(dialogs->forWindow(this)),
      // The sheet's "r" of each day, copied now: the form may change or close
      // while this window is open.
      m_sheetDays(sheetDayChartData(sheet)),
      m_reader([](const QString &dir, const OverviewProgress &progress,
                  const std::atomic<bool> *cancel, const InternationalSeries *series) {
          return readOverview(dir, progress, cancel, series);
      }) {
    setObjectName(QStringLiteral("OverviewWindow"));
    setWindowTitle(QStringLiteral("Přehled pozorování"));
    setWindowIcon(formstyle::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(formstyle::font(16));
    formstyle::setBackground(this, formstyle::FormColour);

    buildControls();
    fillDayChart(m_dayView->chart(), m_sheetDays);
    fillTimeChart(m_monthlyView->chart(), monthlyChartData({}));
    fillHemisphereChart(m_hemisphereView->chart(), hemisphereChartData({}));
    fillComparisonChart(m_comparisonView->chart(), comparisonChartData({}),
                        ComparisonStyle::DashedReference);
    fillComparisonChart(m_coefficientView->chart(), coefficientChartData({}),
                        ComparisonStyle::StepReference);

    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    resize(std::min(1300, available.width() - 40), std::min(900, available.height() - 40));
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

OverviewWindow::~OverviewWindow() {
    stopReader();
}

void OverviewWindow::buildControls() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);

    m_folderLabel =
        named(new QLabel(QStringLiteral("Složka: ") + QDir::toNativeSeparators(m_folder), this),
              QStringLiteral("Slozka"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_folderLabel);

    auto *progressRow = new QHBoxLayout;
    m_progress = named(new QProgressBar(this), QStringLiteral("Prubeh"));
    m_progress->setRange(0, 0);
    m_progress->setFormat(QStringLiteral("%v z %m souborů"));
    m_progress->setTextVisible(true);
    m_cancelButton =
        named(new QPushButton(QStringLiteral("Zrušit"), this), QStringLiteral("Zrusit"));
    m_cancelButton->setAutoDefault(false);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancelButton);
    layout->addLayout(progressRow);

    m_summary =
        named(new QLabel(QStringLiteral("Soubory se čtou…"), this), QStringLiteral("Souhrn"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The files passed over are counted in the summary and named on demand:
    // a folder with a few of them keeps its summary one line high.
    m_details = named(new QPushButton(QStringLiteral("&Podrobnosti…"), this),
                      QStringLiteral("Podrobnosti"));
    m_details->setAutoDefault(false);
    m_details->setToolTip(QStringLiteral("Vypíše vynechané soubory a proč byly vynechány"));
    m_details->hide();
    auto *summaryRow = new QHBoxLayout;
    summaryRow->addWidget(m_summary, 1);
    summaryRow->addWidget(m_details, 0, Qt::AlignTop);
    layout->addLayout(summaryRow);

    auto *splitter = named(new QSplitter(Qt::Vertical, this), QStringLiteral("Rozdeleni"));
    splitter->setChildrenCollapsible(false);

    // The stations to show beside the table, the table and the charts below
    // both: the charts take the whole width for their legends.
    auto *top = named(new QSplitter(Qt::Horizontal, splitter), QStringLiteral("VyberATabulka"));
    top->setChildrenCollapsible(false);
    auto *choice = new QWidget(top);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->setSpacing(4);
    auto *stationsLabel = new QLabel(QStringLiteral("&Stanice:"), choice);
    m_stations = named(new QListWidget(choice), QStringLiteral("Stanice"));
    m_stations->setFont(formstyle::font(14));
    m_stations->setTextElideMode(Qt::ElideRight);
    m_stations->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stations->setUniformItemSizes(true);
    m_stations->setToolTip(
        QStringLiteral("Stanice, jejichž protokoly ukazuje tabulka a grafy; u více než %1 "
                       "stanic ukazují grafy průměr stanic s rozpětím od dolního "
                       "do horního kvartilu")
            .arg(MaxStationLines));
    stationsLabel->setBuddy(m_stations);
    m_allStations =
        named(new QPushButton(QStringLiteral("&Vše"), choice), QStringLiteral("VseStanice"));
    m_noStation =
        named(new QPushButton(QStringLiteral("&Nic"), choice), QStringLiteral("ZadnaStanice"));
    auto *choiceButtons = new QHBoxLayout;
    for (QPushButton *b : {m_allStations, m_noStation}) {
        b->setAutoDefault(false);
        choiceButtons->addWidget(b);
    }
    m_allStations->setToolTip(QStringLiteral("Vybere všechny stanice"));
    m_noStation->setToolTip(QStringLiteral("Zruší výběr všech stanic"));
    choiceLayout->addWidget(stationsLabel);
    choiceLayout->addWidget(m_stations, 1);
    choiceLayout->addLayout(choiceButtons);
    choice->setMinimumWidth(150);

    m_model = new OverviewTableModel(this);
    m_sorted = new OverviewSortModel(this);
    m_sorted->setSourceModel(m_model);
    m_table = named(new QTableView(top), QStringLiteral("Tabulka"));
    m_table->setModel(m_sorted);
    m_table->setFont(formstyle::font(14));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_table->font()).height() + 6);
    m_table->horizontalHeader()->setFont(formstyle::font(14));
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    // Unsorted until a caption is clicked: the overview's own order, by year,
    // month and station.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setMinimumHeight(120);
    // The columns are fitted within the view's width (fitColumns); the view
    // scrolls sideways only when even the narrowest do not fit.
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->viewport()->installEventFilter(this);
    top->addWidget(choice);
    top->addWidget(m_table);
    top->setStretchFactor(0, 0);
    top->setStretchFactor(1, 1);
    top->setSizes({StationListWidth, 1000});

    m_charts = named(new QTabWidget(splitter), QStringLiteral("Grafy"));
    m_monthlyView =
        chartView(QStringLiteral("GrafR"), QStringLiteral("Měsíční průměr relativního čísla r"));
    m_hemisphereView =
        chartView(QStringLiteral("GrafPolokoule"),
                  QStringLiteral("Měsíční průměr r podle polokoulí: r Nor. a r Sou."));
    m_dayView = chartView(QStringLiteral("GrafDny"),
                          QStringLiteral("Relativní číslo r po dnech – měsíc ve formuláři"));
    m_charts->addTab(m_monthlyView, QStringLiteral("Relativní číslo r"));
    m_charts->addTab(m_hemisphereView, QStringLiteral("Polokoule"));
    m_charts->addTab(m_dayView, QStringLiteral("Měsíc ve formuláři"));
    // The comparison's charts stand beside the others once the folder has
    // been read with the international number.
    m_comparisonView =
        chartView(QStringLiteral("GrafSrovnani"),
                  QStringLiteral("Srovnání s mezinárodním číslem: k·r a R mez. po měsících"));
    m_coefficientView = chartView(QStringLiteral("GrafKoeficient"),
                                  QStringLiteral("Koeficient k = R mez. / r po měsících a za rok"));
    m_charts->addTab(m_comparisonView, QStringLiteral("Srovnání"));
    m_charts->addTab(m_coefficientView, QStringLiteral("Koeficient k"));
    m_charts->setTabVisible(m_charts->indexOf(m_comparisonView), false);
    m_charts->setTabVisible(m_charts->indexOf(m_coefficientView), false);
    splitter->addWidget(top);
    splitter->addWidget(m_charts);
    // The table and the charts half and half: a network's table needs its
    // rows as much as the charts their height.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({450, 450});
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    m_saveTable = named(new QPushButton(QStringLiteral("Uložit tabulku"), this),
                        QStringLiteral("UlozitTabulku"));
    m_saveChart =
        named(new QPushButton(QStringLiteral("Uložit graf"), this), QStringLiteral("UlozitGraf"));
    for (QPushButton *b : {m_saveTable, m_saveChart}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(std::max(150, b->sizeHint().width()));
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    m_saveChart->setToolTip(QStringLiteral("Uloží graf, který je vpředu, jako PNG nebo SVG"));
    buttons->addStretch(1);
    m_international = named(new QPushButton(QStringLiteral("Mezinárodní číslo…"), this),
                            QStringLiteral("MezinarodniCislo"));
    m_international->setAutoDefault(false);
    m_international->setEnabled(false);
    m_international->setToolTip(
        QStringLiteral("Porovná protokoly s mezinárodním číslem slunečních skvrn ze souboru "
                       "SILSO (SN_d_tot_V2.0.csv)"));
    buttons->addWidget(m_international);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &OverviewWindow::cancelReading);
    connect(m_saveTable, &QPushButton::clicked, this, &OverviewWindow::saveTable);
    connect(m_saveChart, &QPushButton::clicked, this, &OverviewWindow::saveChart);
    connect(m_international, &QPushButton::clicked, this,
            &OverviewWindow::chooseInternationalNumber);
    connect(m_details, &QPushButton::clicked, this, &OverviewWindow::showPassedOver);
    connect(m_allStations, &QPushButton::clicked, this, &OverviewWindow::chooseAllStations);
    connect(m_noStation, &QPushButton::clicked, this, &OverviewWindow::chooseNoStation);
    connect(m_stations, &QListWidget::itemChanged, this, &OverviewWindow::stationTicked);
    // The sorted column's caption needs room for its arrow.
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &OverviewWindow::fitColumns);
}

QString OverviewWindow::rememberedSeriesKey() {
    return QStringLiteral("prehled/mezinarodniCislo");
}

std::optional<QString> OverviewWindow::readRememberedSeries() {
    std::unique_ptr<QSettings> settings = userSettings();
    const QString path = settings->value(rememberedSeriesKey()).toString();
    if (path.isEmpty())
        return std::nullopt;
    // A file gone or spoilt since is told once, in the reader's words, and
    // forgotten: the next window opens without asking again.
    std::optional<QString> failure = failureOf([this, &path] {
        m_series = std::make_shared<const InternationalSeries>(readInternationalSeries(path));
        m_seriesPath = path;
    });
    if (failure)
        settings->remove(rememberedSeriesKey());
    return failure;
}

void OverviewWindow::chooseInternationalNumber() {
    runGuarded(*m_dialogs, [this] {
        if (m_reading)
            return;
        const QString start =
            m_seriesPath.isEmpty() ? m_folder : QFileInfo(m_seriesPath).absolutePath();
        const std::optional<QString> chosen = m_dialogs->openFile(
            QStringLiteral("Mezinárodní číslo SILSO"), QStringLiteral("*.csv *.txt"), start);
        if (!chosen)
            return;
        // Read here, before anything changes: a file that is no series leaves
        // the window as it was.
        auto series = std::make_shared<const InternationalSeries>(readInternationalSeries(*chosen));
        m_series = std::move(series);
        m_seriesPath = *chosen;
        userSettings()->setValue(rememberedSeriesKey(), *chosen);
        startReading();
    });
}

void OverviewWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        raise();
        activateWindow();
        // A remembered file that cannot be read is told once the folder has
        // been read without it: a box shown while the window is still being
        // mapped would come up behind the form, which stays on top.
        m_seriesFailure = readRememberedSeries();
        startReading();
    }
}

void OverviewWindow::startReading() {
    m_reading = true;
    // Read again: the progress and "Zrušit" as at the start, the saves and
    // the choice of a series closed until the reading ends.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_cancelButton->setEnabled(true);
    m_cancelButton->show();
    for (QPushButton *b : {m_saveTable, m_saveChart, m_international})
        b->setEnabled(false);
    m_summary->setText(QStringLiteral("Soubory se čtou…"));
    m_details->hide();
    if (m_watcher) {
        m_watcher->disconnect();
        m_watcher->deleteLater();
    }
    m_outcome = std::make_shared<Outcome>();
    m_watcher = new QFutureWatcher<void>(this);
    // Qt passes on the progress at most a few dozen times a second, and the
    // last value always: a file takes far less time than a repaint, and the
    // calls would otherwise pile up before the user's clicks ("Zrušit" among
    // them).
    connect(m_watcher, &QFutureWatcherBase::progressRangeChanged, m_progress,
            &QProgressBar::setRange);
    connect(m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            &OverviewWindow::showProgress);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &OverviewWindow::finishReading);
    // The task reaches this window only through the future; the window never
    // goes before the task has ended (stopReader).
    m_future = QtConcurrent::run([reader = m_reader, folder = m_folder, series = m_series,
                                  outcome = m_outcome](QPromise<void> &promise) {
        std::atomic<bool> cancel{promise.isCanceled()};
        int range = -1;
        const OverviewProgress progress = [&promise, &cancel, &range](int done, int total) {
            if (total != range) {
                range = total;
                promise.setProgressRange(0, std::max(total, 1));
            }
            promise.setProgressValue(done);
            cancel = promise.isCanceled();
        };
        try {
            outcome->overview = reader(folder, progress, &cancel, series.get());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    });
    m_watcher->setFuture(m_future);
}

void OverviewWindow::showProgress(int done) {
    if (m_reading)
        m_progress->setValue(done);
}

void OverviewWindow::cancelReading() {
    m_future.cancel();
    m_cancelButton->setEnabled(false);
    if (m_reading)
        m_summary->setText(QStringLiteral("Čtení se ruší…"));
}

void OverviewWindow::stopReader() {
    if (m_watcher)
        m_watcher->disconnect(this);
    m_future.cancel();
    m_future.waitForFinished();
}

void OverviewWindow::finishReading() {
    m_reading = false;
    m_progress->hide();
    m_cancelButton->hide();
    m_saveChart->setEnabled(true);
    m_international->setEnabled(true);
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
    // The failure is put as every handler's is; the reader's message names
    // the folder and the cause.
    const std::optional<QString> failure = failureOf([&outcome] {
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
    });
    m_saveTable->setEnabled(!failure);
    if (failure) {
        m_summary->setText(*failure);
        m_dialogs->error(*failure);
    } else {
        m_overview = std::move(outcome->overview);
        showOverview();
    }
    if (const std::optional<QString> seriesFailure = std::exchange(m_seriesFailure, std::nullopt))
        m_dialogs->error(*seriesFailure);
}

void OverviewWindow::showOverview() {
    m_model->setRows(m_overview.rows, m_overview.international);
    fillStationList();
    showChosen();
    fitColumns();
    for (QChartView *view : {m_comparisonView, m_coefficientView})
        m_charts->setTabVisible(m_charts->indexOf(view), m_overview.international);
    m_summary->setText(summaryText());
    QStringList all;
    for (const PassedOverFile &file : m_overview.passedOver)
        all << passedOverItem(file);
    m_summary->setToolTip(all.join(u'\n'));
    m_details->setVisible(!m_overview.passedOver.empty());
}

void OverviewWindow::fillStationList() {
    const QSignalBlocker quiet(m_stations);
    m_stations->clear();
    for (const StationRows &station : stationRows(m_overview.rows)) {
        auto *item = new QListWidgetItem(stationLabel(station), m_stations);
        item->setData(StationNumberRole, station.number);
        item->setToolTip(item->text());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_unchosen.contains(station.number) ? Qt::Unchecked : Qt::Checked);
    }
}

StationChoice OverviewWindow::chosenStations() const {
    StationChoice chosen;
    for (int i = 0; i < m_stations->count(); ++i) {
        const QListWidgetItem *item = m_stations->item(i);
        if (item->checkState() == Qt::Checked)
            chosen.insert(item->data(StationNumberRole).toString());
    }
    return chosen;
}

void OverviewWindow::stationTicked(QListWidgetItem *item) {
    runGuarded(*m_dialogs, [this, item] {
        const QString number = item->data(StationNumberRole).toString();
        if (item->checkState() == Qt::Checked)
            m_unchosen.remove(number);
        else
            m_unchosen.insert(number);
        showChosen();
    });
}

void OverviewWindow::chooseAllStations() {
    runGuarded(*m_dialogs, [this] {
        m_unchosen.clear();
        {
            const QSignalBlocker quiet(m_stations);
            for (int i = 0; i < m_stations->count(); ++i)
                m_stations->item(i)->setCheckState(Qt::Checked);
        }
        showChosen();
    });
}

void OverviewWindow::chooseNoStation() {
    runGuarded(*m_dialogs, [this] {
        {
            const QSignalBlocker quiet(m_stations);
            for (int i = 0; i < m_stations->count(); ++i) {
                QListWidgetItem *item = m_stations->item(i);
                item->setCheckState(Qt::Unchecked);
                m_unchosen.insert(item->data(StationNumberRole).toString());
            }
        }
        showChosen();
    });
}

void OverviewWindow::showChosen() {
    const StationChoice chosen = chosenStations();
    m_sorted->setChosenStations(chosen);
    const std::vector<OverviewRow> &rows = m_overview.rows;
    fillTimeChart(m_monthlyView->chart(), monthlyChartData(rows, chosen));
    fillHemisphereChart(m_hemisphereView->chart(), hemisphereChartData(rows, chosen));
    // Without the international number the two charts are hidden, and their
    // lines would all be empty.
    const std::vector<OverviewRow> none;
    const std::vector<OverviewRow> &compared = m_overview.international ? rows : none;
    fillComparisonChart(m_comparisonView->chart(), comparisonChartData(compared, chosen),
                        ComparisonStyle::DashedReference);
    fillComparisonChart(m_coefficientView->chart(), coefficientChartData(compared, chosen),
                        ComparisonStyle::StepReference);
}

namespace {

bool isTextColumn(int column) {
    return column == OverviewTableModel::FileColumn || column == OverviewTableModel::StationColumn;
}

// The width of a caption's widest line.
int captionWidth(const QFontMetrics &metrics, const QString &caption) {
    int widest = 0;
    for (const QString &line : caption.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

void OverviewWindow::fitColumns() {
    QHeaderView *header = m_table->horizontalHeader();
    // The file's name last: it says least of the row, and it takes what the
    // others leave.
    const int file = header->visualIndex(OverviewTableModel::FileColumn);
    if (file >= 0 && file != header->count() - 1)
        header->moveSection(file, header->count() - 1);
    // A number column as wide as its widest value or its caption, not wider:
    // Qt's own fit would give every caption the room of a sort arrow.
    const QFontMetrics metrics(header->font());
    const int margin =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    const QAbstractItemView *view = m_table;
    for (int column = 0; column < header->count(); ++column) {
        if (isTextColumn(column))
            continue;
        int caption =
            captionWidth(metrics, m_sorted->headerData(column, Qt::Horizontal).toString()) + margin;
        if (column == header->sortIndicatorSection())
            caption += header->height();
        header->resizeSection(column, std::max(caption, view->sizeHintForColumn(column)));
    }
    fitTextColumns();
}

void OverviewWindow::fitTextColumns() {
    QHeaderView *header = m_table->horizontalHeader();
    if (header->count() == 0)
        return;
    int numbers = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (!isTextColumn(column))
            numbers += header->sectionSize(column);
    }
    const QFontMetrics metrics(header->font());
    const QAbstractItemView *view = m_table;
    const auto wanted = [&](int column) {
        int caption =
            captionWidth(metrics, m_sorted->headerData(column, Qt::Horizontal).toString()) +
            3 * header->height() / 2;
        return std::max(caption, view->sizeHintForColumn(column));
    };
    const int station = wanted(OverviewTableModel::StationColumn);
    const int file = wanted(OverviewTableModel::FileColumn);
    const int left = m_table->viewport()->width() - numbers;
    const int least = header->minimumSectionSize();
    // The file's name whole where it can be (it tells two files of one
    // station and month apart), the station's name cut with "…" before it:
    // the number beside it and the list name the station too. Where the two
    // cannot both be whole, the station's name keeps at least half of what
    // is left: a name of three letters tells nothing, and the file's name is
    // made of the number, the year and the month shown beside it.
    const int stationWidth = std::max(least, std::min(station, std::max(left - file, left / 2)));
    const int fileWidth = std::max(least, left - stationWidth);
    header->resizeSection(OverviewTableModel::StationColumn, stationWidth);
    header->resizeSection(OverviewTableModel::FileColumn, fileWidth);
}

bool OverviewWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitTextColumns();
    return QWidget::eventFilter(watched, event);
}

void OverviewWindow::showPassedOver() {
    runGuarded(*m_dialogs, [this] { m_dialogs->information(passedOverText()); });
}

QString OverviewWindow::passedOverText() const {
    QStringList items;
    const int count = int(m_overview.passedOver.size());
    for (int i = 0; i < std::min(count, NamedPassedOver); ++i)
        items << passedOverItem(m_overview.passedOver[std::size_t(i)]);
    QString text = QStringLiteral("Vynechané soubory:\n") + items.join(u'\n');
    if (count > NamedPassedOver)
        text += QStringLiteral("\nDalších vynechaných souborů: %1 (všechny ukáže bublina nad "
                               "souhrnem).")
                    .arg(count - NamedPassedOver);
    return text;
}

QString OverviewWindow::summaryText() const {
    QString text;
    if (m_overview.cancelled)
        text += QStringLiteral("Čtení bylo zrušeno, přehled je neúplný. ");
    if (m_overview.filesRead == 0 && m_overview.passedOver.empty())
        return text + QStringLiteral("Ve složce není žádný soubor CSV.") + comparisonText();
    text += QStringLiteral("Přečteno souborů: %1, z toho protokolů: %2.")
                .arg(m_overview.filesRead)
                .arg(m_overview.rows.size());
    if (m_overview.passedOver.empty())
        return text + QStringLiteral(" Žádný soubor nebyl vynechán.") + comparisonText();
    return text + QStringLiteral(" Vynecháno souborů: %1.").arg(m_overview.passedOver.size()) +
           comparisonText();
}

QString OverviewWindow::comparisonText() const {
    if (!m_overview.international)
        return {};
    return u' ' +
           comparisonSummary(m_overview.rows, visibleText(QFileInfo(m_seriesPath).fileName()));
}

void OverviewWindow::closeEvent(QCloseEvent *event) {
    // The window goes once the task has seen this and ended (the destructor
    // waits for it); the reading stops after the file it is in.
    m_future.cancel();
    event->accept();
}

void OverviewWindow::saveTable() {
    runGuarded(*m_dialogs, [this] {
        const std::optional<QString> chosen =
            m_dialogs->saveFile(QStringLiteral("Soubory CSV"), QStringLiteral("*.csv"), m_folder,
                                QStringLiteral("prehled.csv"));
        if (!chosen)
            return;
        writeFileSafely(*chosen, overviewCsv(m_overview));
    });
}

void OverviewWindow::saveChart() {
    runGuarded(*m_dialogs, [this] {
        auto *view = qobject_cast<QChartView *>(m_charts->currentWidget());
        if (!view)
            return;
        QString name = QStringLiteral("prehled-r");
        if (view == m_hemisphereView)
            name = QStringLiteral("prehled-polokoule");
        else if (view == m_dayView)
            name = QStringLiteral("prehled-dny");
        else if (view == m_comparisonView)
            name = QStringLiteral("prehled-srovnani");
        else if (view == m_coefficientView)
            name = QStringLiteral("prehled-koeficient");
        // The dialog adds the last pattern's ending to a name without one:
        // PNG unless the user writes ".svg".
        const std::optional<QString> chosen = m_dialogs->saveFile(
            QStringLiteral("Obrázky SVG nebo PNG"), QStringLiteral("*.svg *.png"), m_folder,
            name + QStringLiteral(".png"));
        if (!chosen)
            return;
        const QString ending = QFileInfo(*chosen).suffix().toLower();
        QByteArray bytes;
        if (ending == QStringLiteral("png"))
            bytes = chartPng(view);
        else if (ending == QStringLiteral("svg"))
            bytes = chartSvg(view, view->chart()->title());
        else
            throw ProtokolError(
                QStringLiteral("Graf lze uložit jen jako obrázek PNG nebo SVG, se jménem končícím "
                               "„.png“ nebo „.svg“, ne jako „%1“")
                    .arg(visibleText(QFileInfo(*chosen).fileName())));
        writeFileSafely(*chosen, bytes);
    });
}
