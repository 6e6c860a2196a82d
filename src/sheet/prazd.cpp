#include "sheet/prazd.h"

#include "legend/Unit2.h"
#include "platform/calendar.h"
#include "platform/guard.h"
#include "platform/qtdialogs.h"
#include "platform/tabkey.h"
#include "platform/textint.h"
#include "printout/pageimage.h"
#include "printout/pagescale.h"
#include "printout/protocolpage.h"
#include "sheet/cellstyle.h"
#include "sheet/formlayout.h"
#include "sheet/stringgrid.h"
#include "sheet/summation.h"
#include "stations/stationlist.h"
#include "stations/stationlistbox.h"
#include "storage/lastheader.h"
#include "storage/protocolformat.h"
#include "storage/savefile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// "MS Sans Serif" is not found on Linux; DejaVu Sans has every Czech letter
// and stands in for it at the same pixel heights.
QFont formFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

void colour(QWidget *w, const QColor &c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

template <typename W> W *named(W *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, int x, int y) {
    auto *l = named(new QLabel(caption, parent), name);
    // Labels size themselves to their captions, 20 pixels high.
    l->setGeometry(x, y, l->sizeHint().width(), 20);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, QRect geometry, const QString &text = {}) {
    auto *e = named(new QLineEdit(parent), name);
    allowTextOfAnyLength(e);
    e->setText(text);
    e->setGeometry(geometry);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry) {
    auto *b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

QComboBox *combo(QWidget *parent, const char *name, QRect geometry) {
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(true);
    // The list keeps its designed items, and what the user types stays as
    // typed: no item is added on Enter and nothing is completed.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    // Qt's editable combo box reports "activated" when its edit box loses the
    // focus holding the text of an item that is not the current one: when its
    // list opens, when a message box appears, when the user merely passes
    // through it. None of that is a choice of the user's; choices come from
    // the list, the keys and the wheel, typed characters from textEdited.
    QObject::disconnect(c->lineEdit(), SIGNAL(editingFinished()), c, nullptr);
    allowTextOfAnyLength(c->lineEdit());
    c->setGeometry(geometry);
    return c;
}

const QColor FormColour{230, 230, 230};
const QColor GroupColour{210, 210, 210};
const QColor Silver{192, 192, 192};
const QColor AppWorkspace{171, 171, 171};

} // namespace

TForm1::TForm1(std::shared_ptr<Dialogs> dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_dialogs(std::move(dialogs)) {
    if (!m_dialogs)
        m_dialogs = std::make_shared<QtDialogs>(this);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Protokol"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(formFont(16));
    buildControls();
    setTabOrder();
    FormCreate();
    connectHandlers();
}

TForm1::~TForm1() = default;

template <typename Handler> void TForm1::guarded(Handler &&handler) {
    runGuarded(*m_dialogs, std::forward<Handler>(handler));
}

void TForm1::buildControls() {
    m_scroll = named(new QScrollArea(this), "VertScrollBox");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created as the form's child, so the controls take the form's font
    // before they size themselves; the scroll area adopts it below.
    m_content = named(new QWidget(this), "FormContent");
    colour(m_content, Qt::white);
    QWidget *f = m_content;

    // In the designed creation order: later controls lie above earlier ones.
    StaticText1 = named(new QLabel(QStringLiteral("Protokol o zakreslování slunečních skvrn "), f),
                        "StaticText1");
    StaticText1->setFont(formFont(32));
    // A static text sizes itself to its caption; the stand-in font is wider
    // than the designed one, so the designed 589 pixels would cut the title.
    StaticText1->setGeometry(
        78, 37, std::max(DesignedForm::StaticText1Width, StaticText1->sizeHint().width()), 41);
    Oprava = button(f, "Oprava", QStringLiteral("Oprava"), {776, -1, 75, 25});
    Tiskb = button(f, "Tiskb", QStringLiteral("Tisk"), {856, -1, 75, 25});
    Button4 = button(f, "Button4", QStringLiteral("Legenda"), {936, -1, 137, 25});
    Label1 = label(f, "Label1", FormHeaderLabels[0], 78, 109);
    Edit1 = edit(f, "Edit1", {254, 101, 353, 28});
    Label2 = label(f, "Label2", FormHeaderLabels[1], 646, 109);
    Edit2 = edit(f, "Edit2", {758, 101, 121, 28}, QStringLiteral("000"));
    Button2 = button(f, "Button2", QStringLiteral("?"), {902, 101, 33, 28});
    Button2->setToolTip(QStringLiteral("Výběr stanice ze seznamu "));
    Button2->setProperty("tag", 0);
    Button2->hide();
    Panel2 = named(new QFrame(f), "Panel2");
    Panel2->setGeometry(606, 101, 297, 305);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    colour(Panel2, Silver);
    ListBox1 = named(new StationListBox(Panel2), "ListBox1");
    ListBox1->setGeometry(8, 8, 281, 289);
    Panel2->hide();
    Label3 = label(f, "Label3", FormHeaderLabels[2], 78, 141);
    Edit3 = edit(f, "Edit3", {254, 133, 627, 28});
    Label4 = label(f, "Label4", FormHeaderLabels[3], 78, 173);
    Edit4 = edit(f, "Edit4", {254, 165, 361, 28});
    // Its hint is never shown: hints are off for this field.
    Edit4->setProperty("hint", QStringLiteral("Oddělovat jednotlivě čárkou"));
    Label5 = label(f, "Label5", FormHeaderLabels[4], 78, 205);
    ComboBox1 = combo(f, "ComboBox1", {254, 205, 145, 28});
    ComboBox1->setMaxVisibleItems(12);
    Edit6 = edit(f, "Edit6", {432, 961, 1, 28});
    Label6 = label(f, "Label6", FormHeaderLabels[5], 478, 213);
    Edit5 = edit(f, "Edit5", {534, 205, 73, 28}, QStringLiteral("2018"));
    Label7 = label(f, "Label7", FormHeaderLabels[6], 78, 261);
    ComboBox2 = combo(f, "ComboBox2", {166, 253, 201, 28});
    ComboBox2->addItems({QStringLiteral("Refraktor"), QStringLiteral("Reflektor - zrcadlový")});
    ComboBox2->setEditText(QStringLiteral("ComboBox2"));
    Label13 = label(f, "Label13", FormHeaderLabels[7], 398, 261);
    Edit9 = edit(f, "Edit9", {502, 253, 73, 28});
    Label8 = label(f, "Label8", FormHeaderLabels[8], 590, 261);
    Edit7 = edit(f, "Edit7", {710, 253, 57, 28});
    Label9 = label(f, "Label9", FormHeaderLabels[9], 782, 261);
    Edit8 = edit(f, "Edit8", {894, 253, 41, 28});
    Label10 = label(f, "Label10", FormHeaderLabels[10], 78, 309);
    Edit10 = edit(f, "Edit10", {166, 301, 329, 28}, QStringLiteral("Projekcí na"));
    StaticText2 = named(new QLabel(QStringLiteral("(Projekcí na průměr xx   ----   Vizuálně )"), f),
                        "StaticText2");
    StaticText2->setGeometry(500, 301, std::max(291, StaticText2->sizeHint().width()), 24);
    // A static text paints its own background, so where it lies over the
    // picker's list it hides that strip.
    StaticText2->setAutoFillBackground(true);
    Button3 = button(f, "Button3", QStringLiteral("Button3"), {1006, 221, 75, 25});
    Button3->hide();
    Button5 = button(f, "Button5", QStringLiteral("Button5"), {968, 293, 75, 25});
    Button5->hide();

    GroupBox1 = named(
        new QGroupBox(
            QStringLiteral("Pozorovatelé -  Přijmení jméno     číslo  zapsat do tabulky "), f),
        "GroupBox1");
    GroupBox1->setGeometry(46, 341, 937, 145);
    colour(GroupBox1, GroupColour);
    static const char *const observerLabels[9] = {"Label22", "Label23", "Label24",
                                                  "Label25", "Label26", "Label11",
                                                  "Label14", "Label15", "Label16"};
    static const int labelX[3] = {64, 352, 656};
    static const int editX[3] = {96, 384, 685};
    for (int i = 0; i < 9; ++i) {
        const int column = i / 3;
        const int line = i % 3;
        ObserverLabels[i] = label(GroupBox1, observerLabels[i], QStringLiteral("č.%1").arg(i + 1),
                                  labelX[column], 45 + 32 * line);
        const QByteArray name = "Edit" + QByteArray::number(18 + i);
        Observers[i] = edit(GroupBox1, name.constData(), {editX[column], 37 + 32 * line, 180, 28});
    }

    StringGrid1 = named(new StringGrid(f), "StringGrid1");
    StringGrid1->setGeometry(DesignedForm::GridLeft, DesignedForm::GridTop, 817, 193);
    StringGrid1->setFont(formFont(16));
    StringGrid1->setDrawCell(
        [this](QPainter &painter, int column, int row, const QRect &rect, bool focused) {
            StringGrid1DrawCell(painter, column, row, rect, focused);
        });

    ComboBox3 = combo(f, "ComboBox3", {742, 709, 329, 28});
    ComboBox3->addItems({QStringLiteral("Projekcí "), QStringLiteral("Vizuálně")});
    ComboBox3->setEditText(QStringLiteral("Projekcí na 25cm"));
    ComboBox3->setToolTip(QStringLiteral("Upravit podle potřeby"));
    ComboBox3->hide();

    Panel1 = named(new QFrame(f), "Panel1");
    Panel1->setGeometry(190, 741, DesignedForm::Panel1Width, DesignedForm::Panel1Height);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    colour(Panel1, AppWorkspace);
    Button1 = button(Panel1, "Button1", QStringLiteral("Uložit"), {40, 15, 529, 50});
    Button1->setFont(formFont(32));

    Panel3 = named(new QFrame(f), "Panel3");
    Panel3->setGeometry(166, 861, 1, 1);

    // The picker's panel lies over the header fields around the station
    // number; of the controls that overlap it only StaticText2 lies above it,
    // until a press into Edit1 brings the panel to the front.
    Panel2->raise();
    StaticText2->raise();

    m_scroll->setWidget(m_content);

    // A wheel step belongs to the control with the keyboard focus. Qt hands
    // the focus to a combo box when the wheel turns over it, so no control
    // may take the focus by the wheel.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

void TForm1::setTabOrder() {
    // The designed order of the Tab key: the grid first, then the header from
    // the station down, the observers, the save button, the buttons along the
    // top, and last the method. Edit6 follows the month box, so the Tab that
    // a month change presses lands in that one-pixel field.
    QList<QWidget *> chain = {StringGrid1, Edit1,     Edit2, Edit3, Edit4, ComboBox1, Edit6,
                              Edit5,       ComboBox2, Edit9, Edit7, Edit8, ComboBox3};
    for (QLineEdit *e : Observers)
        chain << e;
    chain << Button1 << Button2 << ListBox1 << Button3 << Button5 << Tiskb << Button4 << Oprava
          << Edit10;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::FormCreate() {
    FillStationTable();
    PickerEnabled = true;
    // The decimal comma needs no process-wide setting: every number the
    // program shows is formatted by our own routines, which always use it.
    const QSize screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry().size()
                             : QSize(1920, 1080);
    const FormLayout probe = computeFormLayout(screen, DesignedForm::Width, StaticText1->width());
    const bool scrolls = probe.contentHeight > probe.form.height();
    const int clientWidth =
        DesignedForm::Width - (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    const FormLayout layout =
        computeFormLayout(screen, clientWidth, StaticText1->width(),
                          StringGrid1->defaultRowHeight(), StringGrid1->defaultColumnWidth());

    StaticText1->move(layout.staticText1Left, StaticText1->y());
    StringGrid1->resize(layout.grid);
    Panel1->move(layout.panel1);
    Panel3->move(Panel3->x(), layout.panel3Top);
    StringGrid1->setColumnWidthPx(16, 200);
    StringGrid1->setRowHeightPx(33, 5);
    StringGrid1->setRowHeightPx(0, 24);
    StringGrid1->setRowHeightPx(1, 24);
    m_content->resize(clientWidth, layout.contentHeight);
    placeOnScreen();

    ComboBox2->setEditText(QStringLiteral("Refraktor"));
    fillStartTexts(StringGrid1->cells());
    for (int m = 1; m <= 12; ++m)
        ComboBox1->addItem(QString::number(m));
    ComboBox1->setEditText(QStringLiteral("1"));
    colour(m_content, FormColour);
    // Where the window is larger than the content, the form's colour shows
    // around it, not Qt's default grey.
    colour(this, FormColour);
    colour(m_scroll->viewport(), FormColour);
    colour(GroupBox1, GroupColour);
    AppDir = QDir::currentPath();
    LoadLastHeader();
}

QMargins TForm1::windowFrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TForm1::placeOnScreen() {
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QMargins frame = windowFrameMargins();
    const WindowPlacement place = placeWindow(available, DesignedForm::Width, frame);
    m_placedForFrame = frame;
    resize(place.client.size());
    m_scroll->setGeometry(rect());
    // For a window, move() places the frame.
    move(place.frame.topLeft());
}

void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // Under a window manager the frame's size is known only once the window
    // is on the screen; until then the window was placed as if it had none.
    if (m_placementSettled || !isVisible())
        return;
    const QMargins frame = windowFrameMargins();
    if (frame == m_placedForFrame)
        return;
    m_placementSettled = true;
    placeOnScreen();
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The scrolled content fills the window whatever its size.
    m_scroll->setGeometry(rect());
}

void TForm1::LoadLastHeader() {
    // Any unusable entry is passed over; start-up always goes on.
    if (const std::optional<ProtocolHeader> restored = readLastHeader(AppDir))
        setHeader(*restored);
}

void TForm1::showAndStart() {
    show();
    // The first control in tab order takes the focus, as when the window
    // opens; the title cannot.
    StringGrid1->setFocus(Qt::ActiveWindowFocusReason);
    DaysInMonth = 31;
    StringGrid1->viewport()->update();
    m_scroll->verticalScrollBar()->setValue(0);
    StringGrid1->setCurrentCell(1, GridModel::SumRow);
}

void TForm1::connectHandlers() {
    // Only the user's changes run the change handlers: choosing an item, or
    // each character typed. Text set by the program passes unnoticed.
    // An editable combo box also reports "activated" when its typed text
    // matches an item as the focus leaves it; when the program's Tab moves the
    // focus, that is no choice of the user's.
    const auto monthChanged = [this] {
        if (!m_pressingTab)
            ComboBox1Change();
    };
    const auto instrumentChanged = [this] {
        if (!m_pressingTab)
            ComboBox2Change();
    };
    connect(ComboBox1, &QComboBox::activated, this, monthChanged);
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, monthChanged);
    connect(ComboBox2, &QComboBox::activated, this, instrumentChanged);
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, instrumentChanged);
    connect(StringGrid1, &StringGrid::cellClicked, this, [this] {
        if (!m_programMove) {
            StringGrid1Click();
            return;
        }
        // Nothing may be thrown through Qt's signal; the error waits for
        // selectGridCell to pass it on to the handler that moved the cell.
        try {
            sumNow();
        } catch (...) {
            m_moveError = std::current_exception();
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Oprava, &QPushButton::clicked, this, [this] { OpravaClick(); });
    connect(Tiskb, &QPushButton::clicked, this, [this] { TiskbClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ListBox1, &StationListBox::userSelected, this,
            [this](int item) { ListBox1Click(item); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // The form sees every key first, whichever control has the focus, and
    // decides where a wheel step goes.
    qApp->installEventFilter(this);
}

std::array<QWidget *, ProtocolHeader::FieldCount> TForm1::headerControls() const {
    return {Edit1,        Edit2,        Edit3,        Edit4,        ComboBox1,
            Edit5,        ComboBox2,    Edit9,        Edit7,        Edit8,
            Edit10,       Observers[0], Observers[1], Observers[2], Observers[3],
            Observers[4], Observers[5], Observers[6], Observers[7], Observers[8]};
}

ProtocolHeader TForm1::header() const {
    ProtocolHeader h;
    const auto controls = headerControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (const auto *combo = qobject_cast<const QComboBox *>(controls[i]))
            h.values[i] = combo->currentText();
        else
            h.values[i] = static_cast<const QLineEdit *>(controls[i])->text();
    }
    return h;
}

void TForm1::setHeader(const ProtocolHeader &h) {
    const auto controls = headerControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (auto *combo = qobject_cast<QComboBox *>(controls[i]))
            combo->setEditText(h.values[i]);
        else
            static_cast<QLineEdit *>(controls[i])->setText(h.values[i]);
    }
}

HeaderLabels TForm1::headerLabels() const {
    return {Label1->text(), Label2->text(), Label3->text(), Label4->text(),
            Label5->text(), Label6->text(), Label7->text(), Label13->text(),
            Label8->text(), Label9->text(), Label10->text()};
}

void TForm1::ComboBox1Change() {
    guarded([this] {
        // The year is read first, so that a year that is no number leaves the
        // day numbers as they were.
        const int year = textToInt(Edit5->text());
        const QString text = ComboBox1->currentText();
        int month = 0;
        const int selected = ComboBox1->currentIndex();
        if (selected >= 0 && ComboBox1->itemText(selected) == text)
            month = selected + 1;
        else if (!tryTextToInt(text, month) || month < 1 || month > 12)
            throw ProtokolError(invalidMonthMessage(text));
        const int days = daysInMonth(month, year);
        GridModel &grid = StringGrid1->cells();
        for (int day = 28; day <= 31; ++day)
            grid.setText(0, day + 1, QString());
        for (int day = 1; day <= days; ++day)
            grid.setText(0, day + 1, QString::number(day));
        DaysInMonth = days;
        StringGrid1->viewport()->update();
        pressTab();
    });
}

void TForm1::ComboBox2Change() {
    guarded([this] { pressTab(); });
}

void TForm1::pressTab() {
    const QScopedValueRollback pressing(m_pressingTab, true);
    synthesizeTab(this);
}

void TForm1::StringGrid1Click() {
    guarded([this] { sumNow(); });
}

void TForm1::sumNow() {
    runSummation(StringGrid1->cells(), StringGrid1->currentRow(), ComboBox1->currentText(),
                 Edit5->text());
}

void TForm1::selectGridCell(int column, int row) {
    m_moveError = nullptr;
    {
        const QScopedValueRollback moving(m_programMove, true);
        StringGrid1->setCurrentCell(column, row);
    }
    if (m_moveError)
        std::rethrow_exception(std::exchange(m_moveError, nullptr));
}

void TForm1::StringGrid1DrawCell(QPainter &painter, int column, int row, const QRect &rect,
                                 bool focused) {
    const CellStyle style = cellStyle(column, row, focused, DaysInMonth);
    painter.fillRect(rect, style.fill);
    const QRect textRect = rect.adjusted(2, 2, -2, -2);
    painter.setFont(StringGrid1->font());
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     StringGrid1->cells().text(column, row));
    if (style.raised) {
        painter.setPen(Qt::white);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
}

void TForm1::FormClose() {
    // Nothing is asked or saved on the way out: the form is freed and the
    // program ends.
}

void TForm1::closeEvent(QCloseEvent *event) {
    FormClose();
    event->accept();
}

void TForm1::FillStationTable() {
    Stations = StationTable::builtIn();
    for (const QString &item : stationPickerItems(Stations)) {
        auto *line = new QListWidgetItem(item, ListBox1);
        line->setSizeHint(QSize(0, 20));
    }
}

namespace {

// The character a key press types, as the old keyboard delivered it: control
// keys and Ctrl with a letter give their control codes; keys that type
// nothing (arrows, Delete, F-keys) give none.
std::optional<QChar> typedCharacter(const QKeyEvent *k) {
    const int key = k->key();
    if ((k->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
    switch (key) {
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    default:
        break;
    }
    const QString text = k->text();
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return std::nullopt;
    return text[0];
}

} // namespace

bool TForm1::inGrid(const QWidget *w) const {
    return w == StringGrid1 || StringGrid1->isAncestorOf(w);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key ignored by its control travels on to the parents; it is the
        // control with the focus that counts.
        if (w != QApplication::focusWidget())
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        FormKeyDown(k->key());
        const std::optional<QChar> typed = typedCharacter(k);
        if (inGrid(w)) {
            StringGrid1KeyDown(k->key());
            return typed && !StringGrid1KeyPress(*typed);
        }
        if (w == Edit3 && typed)
            return !Edit3KeyPress(*typed);
        if (w == Edit4 && typed)
            return !Edit4KeyPress(*typed);
        return false;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(event);
        // Held keys repeat their presses; the release comes once, at the end.
        if (w == QApplication::focusWidget() && inGrid(w) && !k->isAutoRepeat())
            StringGrid1KeyUp(k->key());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (w == Edit1)
            Edit1MouseDown();
        else if (w == Edit2)
            Edit2MouseDown();
        return false;
    case QEvent::Wheel: {
        // A wheel step belongs to the control with the keyboard focus, not
        // to the one under the pointer.
        auto *wheel = static_cast<QWheelEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() == this && !inGrid(focus)) {
            QWidget *own = focus;
            while (own && !qobject_cast<QComboBox *>(own) && own != ListBox1)
                own = own->parentWidget();
            if (own) {
                if (own != w && !own->isAncestorOf(w))
                    QApplication::sendEvent(own, event);
                else
                    return false;
                return true;
            }
        }
        m_wheelPending += wheel->angleDelta().y();
        while (m_wheelPending <= -120 || m_wheelPending >= 120) {
            const bool down = m_wheelPending < 0;
            m_wheelPending += down ? 120 : -120;
            wheelStep(down);
        }
        return true;
    }
    default:
        return false;
    }
}

bool TForm1::StringGrid1KeyPress(QChar key) {
    if (StringGrid1->currentColumn() >= GridModel::RemarkColumn)
        return true;
    const char16_t c = key.unicode();
    if (c == 0 || c == 8 || c == 9 || c == 13 || c == u'.' || (c >= u'0' && c <= u'9'))
        return true;
    m_dialogs->message(QStringLiteral("Nepovolený znak !!!!!  Jen čísla."));
    return false;
}

void TForm1::StringGrid1KeyDown(int) {
    KeyDownColumn = StringGrid1->currentColumn();
}

void TForm1::StringGrid1KeyUp(int key) {
    const int c = StringGrid1->currentColumn();
    if (c <= 1 || c >= GridModel::ColumnCount - 1)
        return;
    if (key == Qt::Key_Left)
        StringGrid1->setCurrentColumn(c - 1);
    else if (key == Qt::Key_Right)
        StringGrid1->setCurrentColumn(c + 1);
    // Without an open editor the grid has already moved one column on the
    // press; take the second move back.
    if (StringGrid1->currentColumn() == KeyDownColumn + 2)
        StringGrid1->setCurrentColumn(KeyDownColumn + 1);
    if (StringGrid1->currentColumn() == KeyDownColumn - 2)
        StringGrid1->setCurrentColumn(KeyDownColumn - 1);
}

bool TForm1::separatorGuard(QChar key) {
    if (key == u',') {
        m_dialogs->message(QStringLiteral("Nepovolený znak  ") + QStringLiteral("čárka"));
        return false;
    }
    if (key == u';') {
        m_dialogs->message(QStringLiteral("Nepovolený znak  ") + QStringLiteral("středník"));
        return false;
    }
    return true;
}

bool TForm1::Edit3KeyPress(QChar key) {
    return separatorGuard(key);
}

bool TForm1::Edit4KeyPress(QChar key) {
    return separatorGuard(key);
}

void TForm1::wheelStep(bool down) {
    if (inGrid(QApplication::focusWidget())) {
        // The grid takes the step itself: one row, the same column.
        const int row = StringGrid1->currentRow();
        if (down && row < GridModel::RowCount - 1)
            StringGrid1->setCurrentRow(row + 1);
        else if (!down && row > GridModel::FirstDayRow)
            StringGrid1->setCurrentRow(row - 1);
        return;
    }
    if (down)
        FormMouseWheelDown();
    else
        FormMouseWheelUp();
}

void TForm1::FormMouseWheelDown() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int p = bar->value();
    const int range = bar->maximum() + bar->pageStep();
    if (p >= range - 1)
        return;
    bar->setValue(p + std::min(100, range - p));
}

void TForm1::FormMouseWheelUp() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int p = bar->value();
    bar->setValue(p - std::min(100, p));
}

void TForm1::FormKeyDown(int key) {
    if (key == Qt::Key_F12)
        PickerEnabled = false;
}

void TForm1::Edit1MouseDown() {
    if (!PickerEnabled)
        return;
    Panel2->show();
    Edit1->setEnabled(false);
    Panel2->raise();
    // The disabled field gives up the focus; the list takes it rather than
    // a field the panel hides.
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Edit2MouseDown() {
    if (!PickerEnabled)
        return;
    Panel2->show();
    Edit2->setEnabled(false);
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::ListBox1Click(int item) {
    const std::optional<StationEntry> station = stationForPickerItem(Stations, item);
    if (!station)
        return;
    // The list is about to hide with the focus; the next header field
    // takes it, not whatever control follows the hidden list in tab order
    // ("Tisk", which a Space would press).
    Edit3->setFocus(Qt::OtherFocusReason);
    Edit1->setText(station->label);
    Edit2->setText(station->code);
    Panel2->hide();
    Button2->setProperty("tag", 0);
    Button2->setText(QStringLiteral("?"));
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
}

void TForm1::Button2Click() {
    if (Button2->property("tag").toInt() == 0) {
        Button2->setProperty("tag", 1);
        Button2->setText(QStringLiteral("Z"));
        Panel2->show();
    } else {
        Button2->setProperty("tag", 0);
        Button2->setText(QStringLiteral("?"));
        Panel2->hide();
    }
}

void TForm1::Button4Click() {
    auto *legend = new TForm2(this);
    legend->showCentred();
}

void TForm1::Button1Click() {
    guarded([this] {
        // The sums are computed afresh before every save, so that a file never
        // carries sums of observations edited since the last click.
        selectGridCell(StringGrid1->currentColumn(), GridModel::AverageRow);
        sumNow();
        const protocolfile::Prepared file =
            protocolfile::prepare(header(), headerLabels(), StringGrid1->cells());
        if (!m_dialogs->question(QStringLiteral("Je vše správně zadáno?  Chceš uložit?  ")))
            return;
        const QString path = protocolfile::filePath(AppDir, file.fileName);
        if (fileExists(path) &&
            !m_dialogs->question(QStringLiteral("Soubor  ") + file.fileName +
                                 QStringLiteral("  již existuje.   Přepsat ? ")))
            return;
        writeFileSafely(path, file.bytes);
    });
}

void TForm1::OpravaClick() {
    guarded([this] {
        selectGridCell(StringGrid1->currentColumn(), GridModel::SumRow);
        const std::optional<QString> chosen =
            m_dialogs->openFile(QStringLiteral("Soubory CSV"), QStringLiteral("*.csv"), AppDir);
        if (!chosen) {
            m_dialogs->message(QStringLiteral("Nebyl vybrán soubor !! "));
            return;
        }
        CorrectionData loaded;
        try {
            // The whole file is read and checked before the form changes.
            loaded = m_correctionReader.read(*chosen);
        } catch (const MissingFileError &missing) {
            m_dialogs->message(missing.message());
            return;
        }
        loadDayRows(StringGrid1->cells(), loaded);
        setHeader(loaded.header);
        DaysInMonth = loaded.daysInMonth;
        StringGrid1->viewport()->update();
        selectGridCell(1, GridModel::SumRow);
        sumNow();
    });
}

int TForm1::ScaleToPage(int value) const {
    // The product of the integer and the single-precision factor is exact
    // in double; halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<double>(value) * PageScaleFactor));
}

void TForm1::DrawProtocolSheet(Canvas &canvas, int pageWidth) {
    const PageScale scale(pageWidth);
    PageScaleFactor = scale.factor();
    selectGridCell(StringGrid1->currentColumn(), GridModel::SumRow);
    sumNow();
    drawProtocolPage(canvas, scale, PageVariant::PrintedSheet,
                     PageContent{headerLabels(), header(), StringGrid1->cells()});
}

QImage TForm1::DrawProtocolImage(const QSize &pageSize) {
    PageScaleFactor = PageScale(pageSize.width()).factor();
    selectGridCell(StringGrid1->currentColumn(), GridModel::SumRow);
    sumNow();
    return renderPageImage(pageSize, PageContent{headerLabels(), header(), StringGrid1->cells()});
}

void TForm1::TiskbClick() {
    guarded([this] {
        // Without a printer nothing else happens; and the sums are made before
        // the job begins, so a cell that is no number never leaves a
        // half-drawn page in the printer.
        (void)m_printer.pageSize();
        selectGridCell(StringGrid1->currentColumn(), GridModel::SumRow);
        sumNow();
        m_printer.printPage(
            [this](Canvas &canvas, int pageWidth) { DrawProtocolSheet(canvas, pageWidth); });
    });
}

void TForm1::Button5Click() {
    guarded([this] {
        const QImage image = DrawProtocolImage(m_printer.pageSize());
        // A relative name: the picture lands in the process's current
        // directory, as it always has.
        savePageImage(image, QStringLiteral(" OBR.bmp"));
    });
}

void TForm1::Button3Click() {
    guarded([this] { convertStationListInDirectory(AppDir); });
}
