// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/prazd.h"

#include "legend/Unit2.h"
#include "overviewwindow/overviewwindow.h"
#include "platform/dirlisting.h"
#include "platform/formstyle.h"
#include "platform/guard.h"
#include "platform/qtdialogs.h"
#include "platform/savefile.h"
#include "platform/tabkey.h"
#include "platform/textint.h"
#include "printout/pageimage.h"
#include "protocol/calendar.h"
#include "protocol/summation.h"
#include "sheet/forminput.h"
#include "sheet/formlayout.h"
#include "sheet/inputrules.h"
#include "sheet/stringgrid.h"
#include "stations/stationlist.h"
#include "stations/stationlistbox.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>
#include <utility>

using namespace formstyle;

TForm1::TForm1(const QString &protocolFolder, std::shared_ptr<Dialogs> dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_protocolFolder(protocolFolder), m_dialogs(std::move(dialogs)) {
    if (!m_dialogs) {
        m_dialogs = std::make_shared<QtDialogs>(this);
        m_ownDialogs = true;
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Protokol"));
    setWindowIcon(formstyle::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(formstyle::font(16));
    setupControls(this, m_sheet.grid());
    bindToSheet();
    FormCreate();
    connectHandlers();
}

TForm1::~TForm1() = default;

template <typename Handler> void TForm1::guarded(Handler &&handler) {
    runGuarded(*m_dialogs, std::forward<Handler>(handler));
}

void TForm1::FormCreate() {
    FillStationTable();
    m_pickerEnabled = true;
    // The decimal comma needs no process-wide setting: every number the
    // program shows is formatted by our own routines, which always use it.
    const QSize screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry().size()
                             : QSize(1920, 1080);
    const FormLayout probe = computeFormLayout(screen, DesignedForm::Width, StaticText1->width());
    const bool scrolls = probe.contentHeight > probe.form.height();
    const int clientWidth =
        DesignedForm::Width - (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    const FormLayout layout = computeFormLayout(screen, clientWidth, StaticText1->width());

    StaticText1->move(layout.staticText1Left, StaticText1->y());
    StringGrid1->resize(layout.grid);
    Panel1->move(layout.panel1);
    Panel3->move(Panel3->x(), layout.panel3Top);
    m_content->resize(clientWidth, layout.contentHeight);
    placeOnScreen();

    LoadLastHeader();
    m_session = new SheetSession(m_sheet, *m_dialogs, draftDirectory(), m_protocolFolder, this);
}

void TForm1::LoadLastHeader() {
    // The folder is listed once for the start: its protocols for the header,
    // the writer's temporary files for the sweep once the form is shown. An
    // archive's folder may hold a hundred thousand entries.
    std::vector<TimedEntry> entries = listTimedEntries(m_protocolFolder, [](QStringView name) {
        return hasProtocolExtension(name) || replacedFileName(name).has_value();
    });
    for (const TimedEntry &entry : entries) {
        if (replacedFileName(entry.name))
            m_temporaryNames.push_back(entry.name);
    }
    // Any unusable entry is passed over; start-up always goes on.
    if (const std::optional<ProtocolHeader> restored =
            readLastHeader(m_protocolFolder, std::move(entries)))
        m_sheet.setHeader(*restored);
}

void TForm1::showAndStart() {
    startOnScreen();
    offerUnfinishedSaves();
    OfferedDrafts taken = m_session->offerDrafts();
    if (taken.here) {
        m_sheet.setContent(*taken.here);
        showLoadedSheet();
    }
    int further = 0;
    for (TakenDraft &draft : taken.further)
        openDraftWindow(++further, std::move(draft));
}

void TForm1::startOnScreen() {
    show();
    // The first control in tab order takes the focus, as when the window
    // opens; the title cannot.
    StringGrid1->setFocus(Qt::ActiveWindowFocusReason);
    m_sheet.setDaysInMonth(31);
    m_scroll->verticalScrollBar()->setValue(0);
    StringGrid1->setCurrentCell(1, GridModel::SumRow);
    m_session->shown();
}

void TForm1::connectHandlers() {
    // Only the user's changes run the change handlers: choosing an item, or
    // each character typed. Text set by the program passes unnoticed.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { ComboBox1Change(MonthChange::Typed); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox2Change(); });
    connect(StringGrid1, &StringGrid::cellClicked, this, [this] { StringGrid1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Oprava, &QPushButton::clicked, this, [this] { OpravaClick(); });
    connect(Tiskb, &QPushButton::clicked, this, [this] { TiskbClick(); });
    connect(PdfButton, &QPushButton::clicked, this, [this] { PdfButtonClick(); });
    connect(Prehled, &QPushButton::clicked, this, [this] { PrehledClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ListBox1, &StationListBox::userSelected, this,
            [this](int item) { ListBox1Click(item); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    m_clipboard = std::make_unique<GridClipboard>(*StringGrid1, m_sheet, *m_dialogs);
    connect(StringGrid1, &StringGrid::blockKey, this,
            [this](StringGrid::BlockKey key) { guarded([this, key] { m_clipboard->take(key); }); });
    // The form sees every key first, whichever control has the focus, and
    // decides where a wheel step goes.
    // The filter is the form's child and goes with it.
    new FormInput(*this, {this, StringGrid1, Edit1, Edit2, Edit3, Edit4, ListBox1});
}

void TForm1::ComboBox1Change(MonthChange how) {
    guarded([this, how] {
        const QString text = ComboBox1->currentText();
        // The list's items are the month numbers, so a chosen item and a
        // typed number are read alike.
        const std::optional<int> month = monthNumber(text);
        // A typed text that is no month yet but may become one ("", "0" of
        // "04") waits for the next character; the days stay as they were.
        if (how == MonthChange::Typed && !month && monthTextCouldGrow(text))
            return;
        // The year is read first, so that a year that is no number leaves the
        // day numbers as they were.
        const int year = textToInt(Edit5->text());
        if (!month)
            throw ProtokolError(invalidMonthMessage(text));
        m_sheet.setDaysInMonth(::daysInMonth(*month, year));
        if (how == MonthChange::Typed) {
            // The wheel and the opened list go on from the typed month.
            chooseKeepingText(ComboBox1, *month - 1);
            // "1" may yet become "10" to "12": the focus moves on only once
            // the typed text can be no other month.
            if (monthTextCouldGrow(text))
                return;
        }
        pressTab();
    });
}

void TForm1::ComboBox2Change() {
    guarded([this] { pressTab(); });
}

void TForm1::pressTab() {
    synthesizeTab(this);
}

void TForm1::StringGrid1Click() {
    guarded([this] { sumNow(); });
}

void TForm1::sumNow() {
    runSummation(m_sheet.grid(), StringGrid1->currentRow(), m_sheet.field(ProtocolHeader::Month),
                 m_sheet.field(ProtocolHeader::Year));
}

void TForm1::selectGridCell(int column, int row) {
    // The click that a move raises is the summation; run here, its failure
    // ends the handler that moved the cell.
    if (StringGrid1->setCurrentCellQuietly(column, row))
        sumNow();
}

void TForm1::sumOnRow(int row) {
    StringGrid1->setCurrentCellQuietly(StringGrid1->currentColumn(), row);
    sumNow();
}

void TForm1::FillStationTable() {
    m_stations = StationTable::builtIn();
    for (const QString &item : stationPickerItems(m_stations)) {
        auto *line = new QListWidgetItem(item, ListBox1);
        line->setSizeHint(QSize(0, 20));
    }
}

bool TForm1::StringGrid1KeyPress(QChar key) {
    if (inputrules::gridTakes(StringGrid1->currentColumn(), key.unicode()))
        return true;
    m_dialogs->message(inputrules::NotANumber);
    return false;
}

void TForm1::StringGrid1KeyDown(int) {
    m_keyDownColumn = StringGrid1->currentColumn();
}

void TForm1::StringGrid1KeyUp(int key) {
    const int c = StringGrid1->currentColumn();
    if (c <= 1 || c >= GridModel::ColumnCount - 1)
        return;
    // Without an open editor the grid has already moved one column on the
    // press, and the moves here come back to it: a block selected with Shift
    // stays as the press left it.
    const bool editing = StringGrid1->isEditing();
    const auto moveTo = [this, editing](int column) {
        if (editing)
            StringGrid1->setCurrentColumn(column);
        else
            StringGrid1->setCurrentColumnInBlock(column);
    };
    if (key == Qt::Key_Left)
        moveTo(c - 1);
    else if (key == Qt::Key_Right)
        moveTo(c + 1);
    // Take the second move back.
    if (StringGrid1->currentColumn() == m_keyDownColumn + 2)
        moveTo(m_keyDownColumn + 1);
    if (StringGrid1->currentColumn() == m_keyDownColumn - 2)
        moveTo(m_keyDownColumn - 1);
}

bool TForm1::Edit3KeyPress(QChar key) {
    const std::optional<QString> refused = inputrules::separatorRefusal(key.unicode());
    if (refused)
        m_dialogs->message(*refused);
    return !refused;
}

bool TForm1::Edit4KeyPress(QChar key) {
    return Edit3KeyPress(key);
}

void TForm1::FormMouseWheelDown() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(inputrules::scrolledDown(bar->value(), bar->maximum() + bar->pageStep()));
}

void TForm1::FormMouseWheelUp() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(inputrules::scrolledUp(bar->value()));
}

void TForm1::FormKeyDown(int key) {
    if (key == Qt::Key_F12)
        m_pickerEnabled = false;
}

void TForm1::Edit1MouseDown() {
    if (!m_pickerEnabled)
        return;
    Panel2->show();
    Edit1->setEnabled(false);
    Panel2->raise();
    // The disabled field gives up the focus; the list takes it rather than
    // a field the panel hides.
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Edit2MouseDown() {
    if (!m_pickerEnabled)
        return;
    Panel2->show();
    Edit2->setEnabled(false);
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::ListBox1Click(int item) {
    const std::optional<StationEntry> station = stationForPickerItem(m_stations, item);
    if (!station)
        return;
    // The list is about to hide with the focus; the next header field
    // takes it, not whatever control follows the hidden list in tab order
    // ("Tisk", which a Space would press).
    Edit3->setFocus(Qt::OtherFocusReason);
    m_sheet.setField(ProtocolHeader::StationName, station->label);
    m_sheet.setField(ProtocolHeader::StationNumber, station->code);
    Panel2->hide();
    m_button2Tag = 0;
    Button2->setText(QStringLiteral("?"));
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
}

void TForm1::Button2Click() {
    if (m_button2Tag == 0) {
        m_button2Tag = 1;
        Button2->setText(QStringLiteral("Z"));
        Panel2->show();
    } else {
        m_button2Tag = 0;
        Button2->setText(QStringLiteral("?"));
        Panel2->hide();
    }
}

void TForm1::Button4Click() {
    auto *legend = new TForm2(this);
    legend->showCentred();
}

void TForm1::Button1Click() {
    guarded([this] { saveProtocol(); });
}

bool TForm1::saveProtocol() {
    // The sums are computed afresh before every save, so that a file never
    // carries sums of observations edited since the last click.
    sumOnRow(GridModel::AverageRow);
    const protocolfile::Prepared file = protocolfile::prepare(m_sheet);
    if (!m_dialogs->question(QStringLiteral("Je vše správně zadáno?  Chceš uložit?  ")))
        return false;
    const QString path = protocolfile::filePath(m_protocolFolder, file.fileName);
    // A link at the path is refused by the writer; asking first whether to
    // replace what it leads to would ask about a file that stays as it is.
    if (!isSymbolicLink(path) && fileExists(path) && !mayReplace(path, file.fileName))
        return false;
    writeFileSafely(path, file.bytes);
    m_knownFiles.remember(path, file.bytes);
    m_session->markSaved();
    return true;
}

bool TForm1::mayReplace(const QString &path, const QString &fileName) {
    if (const std::optional<QDateTime> written = m_knownFiles.changedSince(path))
        return m_dialogs->warningQuestion(changedElsewhereQuestion(fileName, *written));
    return m_dialogs->question(QStringLiteral("Soubor  ") + fileName +
                               QStringLiteral("  již existuje.   Přepsat ? "));
}

void TForm1::closeEvent(QCloseEvent *event) {
    bool settled = false;
    guarded([&] {
        settled =
            unsavedChangesSettled(QStringLiteral("Protokol není uložen. Uložit před zavřením?"));
    });
    if (!settled) {
        event->ignore();
        return;
    }
    // A deliberate close: nothing is left to recover.
    m_session->discardDraft();
    event->accept();
}

void TForm1::OpravaClick() {
    guarded([this] {
        // The sheet and its draft stay as they are until another protocol
        // is on the sheet.
        if (!unsavedChangesSettled(
                QStringLiteral("Protokol není uložen. Uložit před otevřením jiného protokolu?")))
            return;
        selectGridCell(StringGrid1->currentColumn(), GridModel::SumRow);
        const std::optional<QString> chosen = m_dialogs->openFile(
            QStringLiteral("Soubory CSV"), QStringLiteral("*.csv"), m_protocolFolder);
        if (!chosen) {
            m_dialogs->message(QStringLiteral("Nebyl vybrán soubor !! "));
            return;
        }
        CorrectionData loaded;
        try {
            // The whole file is read and checked before the form changes.
            loaded = m_correctionReader.read(*chosen);
            m_knownFiles.remember(*chosen, m_correctionReader.bytes());
        } catch (const MissingFileError &missing) {
            m_dialogs->message(missing.message());
            return;
        }
        loadDayRows(m_sheet.grid(), loaded);
        m_sheet.forgetCellEdits();
        m_sheet.setHeader(loaded.header);
        m_session->markSaved();
        StringGrid1->setCurrentCellQuietly(1, GridModel::SumRow);
        // Said before the sums are made: a cell they refuse ends the
        // handler, and the file is on the sheet all the same.
        if (loaded.encoding == TextEncoding::Utf8) {
            m_dialogs->information(
                QStringLiteral("Soubor byl uložen v kódování UTF-8, písmena jsou načtena správně; "
                               "Uložit jej zapíše ve Windows-1250."));
        }
        sumNow();
    });
}

void TForm1::TiskbClick() {
    guarded([this] { printSheet(); });
}

void TForm1::PdfButtonClick() {
    guarded([this] { savePageAsPdf(); });
}

void TForm1::PrehledClick() {
    guarded([this] {
        // Several may be open, and each goes with the form.
        (new OverviewWindow(m_protocolFolder, m_sheet, m_dialogs, this))->show();
    });
}

void TForm1::Button5Click() {
    guarded([this] {
        const QImage image = DrawProtocolImage(m_printer.pageSize());
        savePageImage(image, QDir(m_protocolFolder).filePath(QStringLiteral(" OBR.bmp")));
    });
}

void TForm1::Button3Click() {
    guarded([this] { convertStationListInDirectory(m_protocolFolder); });
}
