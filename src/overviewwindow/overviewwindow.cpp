// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewwindow.h"

#include "overviewwindow/overviewcharts.h"
#include "overviewwindow/overviewtable.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/formstyle.h"
#include "platform/guard.h"
#include "platform/qtdialogs.h"
#include "platform/savefile.h"
#include "platform/textint.h"
#include "protocol/gridmodel.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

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
// summary line, which stays a few lines high; its tooltip names them all.
constexpr int NamedPassedOver = 3;

QString passedOverItem(const PassedOverFile &file) {
    return file.fileName + QStringLiteral(" – ") + errorReportText(file.reason);
}

} // namespace

// What the background thread hands back: the overview, or why the folder
// could not be read.
struct OverviewWindow::Outcome {
    Overview overview;
    std::optional<QString> error;
};

OverviewWindow::OverviewWindow(const QString &folder, const GridModel &sheet, QWidget *parent)
    : OverviewWindow(folder, sheet, nullptr, parent) {}

OverviewWindow::OverviewWindow(const QString &folder, const GridModel &sheet,
                               std::shared_ptr<Dialogs> dialogs, QWidget *parent)
    // The form stays on top of other windows; so must this one, or it would
    // open behind the form that opened it.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_folder(folder),
      m_dialogs(std::move(dialogs)),
      m_reader(
          [](const QString &dir, const OverviewProgress &progress,
             const std::atomic<bool> *cancel) { return readOverview(dir, progress, cancel); }) {
    // Qt's own boxes belong to the window that asks: the form's would come up
    // over the form, which stays on top, and hide this window behind it.
    if (!m_dialogs || dynamic_cast<QtDialogs *>(m_dialogs.get()))
        m_dialogs = std::make_shared<QtDialogs>(this);
    setObjectName(QStringLiteral("OverviewWindow"));
    setWindowTitle(QStringLiteral("Přehled pozorování"));
    setWindowIcon(formstyle::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(formstyle::font(16));
    formstyle::setBackground(this, formstyle::FormColour);

    // The sheet's "r" of each day, copied now: the form may change or close
    // while this window is open. Only whole numbers are values; the last
    // numbered day row is the month's last day.
    m_sheetLastDay = 0;
    for (int row = GridModel::FirstDayRow; row <= GridModel::LastDayRow; ++row) {
        const int day = row - GridModel::FirstDayRow + 1;
        int number = 0;
        if (tryTextToInt(sheet.text(0, row), number) && number == day)
            m_sheetLastDay = day;
        int r = 0;
        if (tryTextToInt(sheet.text(5, row), r))
            m_sheetDays.emplace_back(day, r);
    }
    for (const QPointF &day : m_sheetDays)
        m_sheetLastDay = std::max(m_sheetLastDay, int(day.x()));
    if (m_sheetLastDay == 0)
        m_sheetLastDay = 31;

    buildControls();
    fillDayChart(m_dayView->chart(), m_sheetDays, m_sheetLastDay);
    fillMonthlyChart(m_monthlyView->chart(), {});
    fillHemisphereChart(m_hemisphereView->chart(), {});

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
    layout->addWidget(m_summary);

    auto *splitter = named(new QSplitter(Qt::Vertical, this), QStringLiteral("Rozdeleni"));
    splitter->setChildrenCollapsible(false);

    m_model = new OverviewTableModel(this);
    m_sorted = new OverviewSortModel(this);
    m_sorted->setSourceModel(m_model);
    m_table = named(new QTableView(splitter), QStringLiteral("Tabulka"));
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
    splitter->addWidget(m_table);
    splitter->addWidget(m_charts);
    // The charts take the larger part; the table scrolls.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({300, 600});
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
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &OverviewWindow::cancelReading);
    connect(m_saveTable, &QPushButton::clicked, this, &OverviewWindow::saveTable);
    connect(m_saveChart, &QPushButton::clicked, this, &OverviewWindow::saveChart);
}

void OverviewWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        raise();
        activateWindow();
        startReading();
    }
}

void OverviewWindow::startReading() {
    m_reading = true;
    m_cancel = false;
    m_progressQueued = false;
    // The thread reaches this window only through queued calls: each is
    // dropped if the window is gone by then, and the window never goes before
    // the thread has ended (stopReader).
    m_thread = std::thread([this, folder = m_folder, reader = m_reader] {
        auto outcome = std::make_shared<Outcome>();
        // A file takes far less time than a repaint: one call at a time is
        // queued, showing the count as it is when it runs, or the calls would
        // pile up before the user's clicks ("Zrušit" among them).
        const OverviewProgress progress = [this](int done, int total) {
            m_done = done;
            m_total = total;
            if (m_progressQueued.exchange(true))
                return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_progressQueued = false;
                    showProgress(m_done, m_total);
                },
                Qt::QueuedConnection);
        };
        try {
            outcome->overview = reader(folder, progress, &m_cancel);
        } catch (const ProtokolError &e) {
            outcome->error = e.message();
        } catch (const std::exception &e) {
            outcome->error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            outcome->error = QStringLiteral("Neznámá chyba");
        }
        QMetaObject::invokeMethod(
            this, [this, outcome] { finishReading(*outcome); }, Qt::QueuedConnection);
    });
}

void OverviewWindow::showProgress(int done, int total) {
    if (!m_reading)
        return;
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(std::min(done, std::max(total, 1)));
}

void OverviewWindow::cancelReading() {
    m_cancel = true;
    m_cancelButton->setEnabled(false);
    if (m_reading)
        m_summary->setText(QStringLiteral("Čtení se ruší…"));
}

void OverviewWindow::stopReader() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void OverviewWindow::finishReading(const Outcome &outcome) {
    // The outcome is the thread's last act.
    if (m_thread.joinable())
        m_thread.join();
    m_reading = false;
    m_progress->hide();
    m_cancelButton->hide();
    m_saveTable->setEnabled(!outcome.error);
    m_saveChart->setEnabled(true);
    if (outcome.error) {
        // The reader's message names the folder and the cause.
        m_summary->setText(errorReportText(*outcome.error));
        m_dialogs->error(errorReportText(*outcome.error));
        return;
    }
    m_overview = outcome.overview;
    showOverview();
}

void OverviewWindow::showOverview() {
    m_model->setRows(m_overview.rows);
    m_table->resizeColumnsToContents();
    fillMonthlyChart(m_monthlyView->chart(), m_overview.rows);
    fillHemisphereChart(m_hemisphereView->chart(), m_overview.rows);
    m_summary->setText(summaryText());
    QStringList all;
    for (const PassedOverFile &file : m_overview.passedOver)
        all << passedOverItem(file);
    m_summary->setToolTip(all.join(u'\n'));
}

QString OverviewWindow::summaryText() const {
    QString text;
    if (m_overview.cancelled)
        text += QStringLiteral("Čtení bylo zrušeno, přehled je neúplný. ");
    if (m_overview.filesRead == 0 && m_overview.passedOver.empty())
        return text + QStringLiteral("Ve složce není žádný soubor CSV.");
    text += QStringLiteral("Přečteno souborů: %1, z toho protokolů: %2.")
                .arg(m_overview.filesRead)
                .arg(m_overview.rows.size());
    if (m_overview.passedOver.empty())
        return text + QStringLiteral(" Žádný soubor nebyl vynechán.");
    QStringList named;
    const int count = int(m_overview.passedOver.size());
    for (int i = 0; i < std::min(count, NamedPassedOver); ++i)
        named << passedOverItem(m_overview.passedOver[std::size_t(i)]);
    text += QStringLiteral(" Vynecháno: ") + named.join(u' ');
    if (count > NamedPassedOver)
        text += QStringLiteral(" Dalších vynechaných souborů: %1 (všechny ukáže bublina).")
                    .arg(count - NamedPassedOver);
    return text;
}

void OverviewWindow::closeEvent(QCloseEvent *event) {
    // The window goes once the thread has seen this and ended (the destructor
    // waits for it); the reading stops after the file it is in.
    m_cancel = true;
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
                    .arg(QFileInfo(*chosen).fileName()));
        writeFileSafely(*chosen, bytes);
    });
}
