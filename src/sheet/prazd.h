// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"
#include "printout/printerservice.h"
#include "protocol/protocolsheet.h"
#include "sheet/formcontrols.h"
#include "sheet/formkeys.h"
#include "sheet/gridclipboard.h"
#include "sheet/sheetsession.h"
#include "stations/stationtable.h"
#include "storage/knownfiles.h"
#include "storage/protocolreader.h"

#include <QImage>
#include <QMargins>
#include <QWidget>
#include <memory>
#include <vector>

class Canvas;
class QCloseEvent;

// The protocol form: the header fields and the protocol grid of one month,
// bound to the protocol being edited (ProtocolSheet), which they show and
// into which they write what the user types.
class TForm1 : public QWidget, private FormControls, private FormKeys {
    Q_OBJECT
public:
    // The form keeps the protocols in the folder (where "Uložit" writes and
    // "Oprava" and "Přehled" look) and shows its boxes through the given
    // dialogs (the real ones when none are given); start-up runs in the
    // constructor, up to showing the form.
    explicit TForm1(const QString &protocolFolder, std::shared_ptr<Dialogs> dialogs = {},
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up's last steps, which need the form on the screen.
    void showAndStart();

    // The protocol on the form. Changed by the program, the controls follow
    // and no change handler runs.
    const ProtocolSheet &sheet() const { return m_sheet; }
    ProtocolSheet &sheet() { return m_sheet; }

    // Where "Tisk" prints and the page image takes its size from: the
    // system's default printer unless told otherwise.
    void setPrinter(const PrinterService &printer) { m_printer = printer; }

    QString protocolFolder() const { return m_protocolFolder; }
    // Until F12 switches it off, a press into the station's name or number
    // opens the picker.
    bool pickerEnabled() const { return m_pickerEnabled; }
    const StationTable &stations() const { return m_stations; }
    // The hidden picker button's tag: 1 while the button has opened the
    // picker's panel, 0 otherwise.
    int button2Tag() const { return m_button2Tag; }

    // Whether the header or the day rows differ from what was last saved,
    // reopened or found at start; the sums rows do not count.
    bool hasUnsavedChanges() const { return m_session->hasUnsavedChanges(); }
    // At most this long after a change the draft of an unsaved sheet is
    // written, however steadily the typing goes on.
    static constexpr int DraftDelayMs = SheetSession::DraftDelayMs;

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *content() const { return m_content; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Closing a sheet with unsaved changes asks whether to save it first.
    void closeEvent(QCloseEvent *event) override;

private:
    // How the month box changed: an item chosen (from the list, with the
    // wheel or the arrow keys) or a character typed into its text.
    enum class MonthChange { Chosen, Typed };

    // Handlers, each entered through the error guard.
    void ComboBox1Change(MonthChange how = MonthChange::Chosen);
    void ComboBox2Change();
    void StringGrid1Click();
    void ListBox1Click(int item);
    void Button2Click();
    void Button4Click();
    void Button1Click();
    void OpravaClick();
    void TiskbClick();
    // "PDF": the page "Tisk" prints, into a file the user names.
    void PdfButtonClick();
    // "Přehled": the protocols of the folder as a table and charts, in a
    // window of their own.
    void PrehledClick();
    void Button5Click();
    void Button3Click();
    // The page on a printer's canvas, from the sheet as it is: "Tisk" makes
    // the sums before the print job begins.
    void DrawProtocolSheet(Canvas &canvas, int pageWidth);
    // The sums made afresh, then the page as an 8-bit image.
    QImage DrawProtocolImage(const QSize &pageSize);

    // The handlers the key preview and the wheel routing run (FormInput).
    bool StringGrid1KeyPress(QChar key) override;
    void StringGrid1KeyDown(int key) override;
    void StringGrid1KeyUp(int key) override;
    bool Edit3KeyPress(QChar key) override;
    bool Edit4KeyPress(QChar key) override;
    void FormMouseWheelDown() override;
    void FormMouseWheelUp() override;
    void FormKeyDown(int key) override;
    void Edit1MouseDown() override;
    void Edit2MouseDown() override;

    void FormCreate();
    // What saves cut off in the protocol folder left there: a whole protocol
    // offered back, the rest removed (formsession.cpp).
    void offerUnfinishedSaves();
    void FillStationTable();
    void LoadLastHeader();
    // The header controls show the sheet's values and write the user's
    // changes into it; the open cell editor's text counts as typed.
    void bindToSheet();
    // Moves the grid's current cell as the program does: when the cell
    // really moves, the summation its click stands for runs, and a failure
    // there ends the caller too.
    void selectGridCell(int column, int row);
    // Makes the row current in the current column and runs the summation
    // once, whether the cell moved or not.
    void sumOnRow(int row);
    // The summation as a step of another handler: it throws.
    void sumNow();
    // Puts the whole window, frame included, inside the screen's available
    // area; again once the window manager has told the frame's size.
    void placeOnScreen();
    QMargins windowFrameMargins() const;
    void connectHandlers();
    template <typename Handler> void guarded(Handler &&handler);
    void pressTab();
    // "Tisk": the page on the default printer, or into a PDF file when
    // there is none (formprint.cpp).
    void printSheet();
    // Asks where to save the page as a PDF file and writes it there, whole or
    // not at all; the sums are made before.
    void savePageAsPdf();
    // "Uložit" with its questions; true when the file was written.
    bool saveProtocol();
    // Whether the file there may be replaced: asked as a warning when it
    // changed since this window read or wrote it, routinely otherwise.
    bool mayReplace(const QString &path, const QString &fileName);
    // Before the sheet is closed or replaced: while it has unsaved changes,
    // asks whether to save them first. True when the caller may go on (the
    // file was written, or the user lets the changes go).
    bool unsavedChangesSettled(const QString &question);
    // Start-up's last steps on the screen, without the drafts' offer.
    void startOnScreen();
    // A sheet put on the form as a reopened protocol is: the sums made for
    // it, with the "Suma" row current.
    void showLoadedSheet();
    // A further draft taken at start comes back in a window of its own; the
    // further-th such window stands that many steps aside.
    void openDraftWindow(int further, TakenDraft taken);

    // Built before the controls, which show it.
    ProtocolSheet m_sheet;
    QString m_protocolFolder;
    int m_keyDownColumn = 0;
    bool m_pickerEnabled = false;
    StationTable m_stations;
    int m_button2Tag = 0;
    std::shared_ptr<Dialogs> m_dialogs;
    // Whether the form made its own real dialogs; a window it opens then
    // makes its own too.
    bool m_ownDialogs = false;
    // The frame the window was last placed for; once a real frame is known
    // and the window placed for it, the window is the user's to move.
    QMargins m_placedForFrame;
    bool m_placementSettled = false;
    // How far right of the designed place the window stands: windows opened
    // for further drafts stand one step apart.
    int m_cascade = 0;
    static constexpr int CascadeStep = 40;
    ProtocolReader m_correctionReader;
    KnownFiles m_knownFiles;
    PrinterService m_printer;
    // The saved sheet and the draft of what was typed since.
    SheetSession *m_session = nullptr;
    // The writer's temporary files the start's listing of the folder found,
    // for the sweep once the form is shown.
    std::vector<QString> m_temporaryNames;
    // The grid's keys for blocks of cells, once the grid is built.
    std::unique_ptr<GridClipboard> m_clipboard;
};
