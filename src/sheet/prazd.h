// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"
#include "printout/printerservice.h"
#include "protocol/header.h"
#include "protocol/sheetcontent.h"
#include "stations/stationtable.h"
#include "storage/protocolreader.h"

#include <QImage>
#include <QMargins>
#include <QWidget>
#include <array>
#include <memory>

class DraftStore;
struct Draft;
class QCloseEvent;
class QComboBox;
class QTimer;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class Canvas;
class QKeyEvent;
class QPainter;
class QPushButton;
class QScrollArea;
class StationListBox;
class StringGrid;

// The protocol form: the header fields and the protocol grid of one month.
// The controls are the only store of the protocol being edited.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The form shows its boxes through the given dialogs (the real ones when
    // none are given); start-up runs in the constructor, up to showing the
    // form.
    explicit TForm1(std::shared_ptr<Dialogs> dialogs = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up's last steps, which need the form on the screen.
    void showAndStart();

    // The header as the controls hold it now, and set by the program (which
    // runs no change handler).
    ProtocolHeader header() const;
    void setHeader(const ProtocolHeader &header);
    HeaderLabels headerLabels() const;

    // Where "Tisk" prints and the page image takes its size from: the
    // system's default printer unless told otherwise.
    void setPrinter(const PrinterService &printer) { m_printer = printer; }

    int DaysInMonth = 31;
    QString AppDir;
    int KeyDownColumn = 0;
    bool PickerEnabled = false;
    StationTable Stations;
    // The hidden picker button's tag: 1 while the button has opened the
    // picker's panel, 0 otherwise.
    int Button2Tag = 0;

    // How the month box changed: an item chosen (from the list, with the
    // wheel or the arrow keys) or a character typed into its text.
    enum class MonthChange { Chosen, Typed };

    // Handlers, each entered through the error guard.
    void ComboBox1Change(MonthChange how = MonthChange::Chosen);
    void ComboBox2Change();
    void StringGrid1Click();
    void StringGrid1DrawCell(QPainter &painter, int column, int row, const QRect &rect,
                             bool focused);
    // The typed character reaches the cell only when this returns true.
    bool StringGrid1KeyPress(QChar key);
    void StringGrid1KeyDown(int key);
    void StringGrid1KeyUp(int key);
    bool Edit3KeyPress(QChar key);
    bool Edit4KeyPress(QChar key);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void FormKeyDown(int key);
    void Edit1MouseDown();
    void Edit2MouseDown();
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
    // The page on a printer's canvas, from the form as it is: "Tisk" makes
    // the sums before the print job begins.
    void DrawProtocolSheet(Canvas &canvas, int pageWidth);
    // The sums made afresh, then the page as an 8-bit image.
    QImage DrawProtocolImage(const QSize &pageSize);

    // Whether the header or the day rows differ from what was last saved,
    // reopened or found at start; the sums rows do not count.
    bool hasUnsavedChanges() const;
    // At most this long after a change the draft of an unsaved sheet is
    // written, however steadily the typing goes on.
    static constexpr int DraftDelayMs = 1000;

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *content() const { return m_content; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Closing a sheet with unsaved changes asks whether to save it first.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FillStationTable();
    // The controls of the twenty header fields, in the file's order, and the
    // labels beside the first eleven.
    std::array<QWidget *, ProtocolHeader::FieldCount> headerControls() const;
    std::array<QLabel *, HeaderLabels::Count> headerLabelControls() const;
    void LoadLastHeader();
    // Moves the grid's current cell as the program does: when the cell
    // really moves, the summation its click stands for runs, and a failure
    // there ends the caller too.
    void selectGridCell(int column, int row);
    // Makes the row current in the current column and runs the summation
    // once, whether the cell moved or not.
    void sumOnRow(int row);
    // The summation as a step of another handler: it throws.
    void sumNow();
    // Builds the controls at their designed places (formcontrols.cpp).
    void buildControls();
    // Gives the fields the names a screen reader announces (formcontrols.cpp).
    void nameForScreenReaders();
    void setTabOrder();
    // Puts the whole window, frame included, inside the screen's available
    // area; again once the window manager has told the frame's size.
    void placeOnScreen();
    QMargins windowFrameMargins() const;
    void connectHandlers();
    template <typename Handler> void guarded(Handler &&handler);
    void pressTab();
    // Makes the month list's current item the typed month, keeping the text
    // as typed, so that the wheel and the opened list go on from it.
    void followTypedMonth(int month);
    // Asks where to save the page as a PDF file and writes it there, whole or
    // not at all; the sums are made before.
    void savePageAsPdf();
    // "Uložit" with its questions; true when the file was written.
    bool saveProtocol();
    // Before the sheet is closed or replaced: while it has unsaved changes,
    // asks whether to save them first. True when the caller may go on (the
    // file was written, or the user lets the changes go).
    bool unsavedChangesSettled(const QString &question);
    // Start-up's last steps on the screen, without the drafts' offer.
    void startOnScreen();
    // The sheet as the user has it now, an open cell editor's text included.
    SheetContent currentContent() const;
    // What the sheet is compared with from now on; no draft is needed.
    void markSaved();
    // Stops the pending draft and removes the one written.
    void discardDraft();
    // A change of the sheet: the draft follows a little later.
    void sheetChanged();
    // Writes the draft while the sheet has unsaved changes, removes it
    // otherwise.
    void keepDraft();
    // Says once that this window keeps no draft, and why.
    void draftsOff(const QString &reason);
    // At start: offers, one after another, the drafts that windows of this
    // folder left behind. The first one taken comes back in this window,
    // each further one in a window of its own.
    void offerDrafts();
    // The sheet of a draft left behind comes back here, and the window keeps
    // its draft in that draft's place from now on.
    void takeOverDraft(std::unique_ptr<DraftStore> place, const Draft &draft);

    std::shared_ptr<Dialogs> m_dialogs;
    // Whether the form made its own real dialogs; a window it opens then
    // makes its own too.
    bool m_ownDialogs = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    // The frame the window was last placed for; once a real frame is known
    // and the window placed for it, the window is the user's to move.
    QMargins m_placedForFrame;
    bool m_placementSettled = false;
    // How far right of the designed place the window stands: windows opened
    // for further drafts stand one step apart.
    int m_cascade = 0;
    static constexpr int CascadeStep = 40;
    ProtocolReader m_correctionReader;
    PrinterService m_printer;
    SheetContent m_savedContent;
    // Where this window keeps its draft; null while the draft folder cannot
    // take one.
    std::unique_ptr<DraftStore> m_draft;
    // Why no place could be claimed at start, told once the window is shown.
    QString m_draftsOffAtStart;
    QTimer *m_draftTimer = nullptr;
    bool m_draftFailureShown = false;
    bool m_draftTakenOver = false;

public:
    // The controls, under their designer names.
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *Oprava = nullptr;
    QPushButton *Tiskb = nullptr;
    QPushButton *PdfButton = nullptr;
    QPushButton *Prehled = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label13 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
              *Edit9 = nullptr, *Edit10 = nullptr;
    QLineEdit *Observers[9] = {};   // Edit18 ... Edit26
    QLabel *ObserverLabels[9] = {}; // Label22 ... Label26, Label11, Label14 ... Label16
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    StationListBox *ListBox1 = nullptr;
    StringGrid *StringGrid1 = nullptr;
};
