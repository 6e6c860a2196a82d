// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/formcontrols.h"

#include "platform/formstyle.h"
#include "sheet/cellstyle.h"
#include "sheet/formlayout.h"
#include "sheet/stringgrid.h"
#include "stations/stationlistbox.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>

using namespace formstyle;

namespace {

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

QLineEdit *edit(QWidget *parent, const char *name, QRect geometry) {
    auto *e = named(new QLineEdit(parent), name);
    allowTextOfAnyLength(e);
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

// The form's scrolled content. Qt's scroll area brings into view whatever
// control the Tab key moves the focus to; the one-pixel field the month's Tab
// lands in shows nothing, lies behind the grid, and following it would take
// the header, the month just typed with it, off a low screen. Every other
// control is followed.
class FormScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void passOver(QWidget *control) { m_passedOver = control; }

protected:
    bool focusNextPrevChild(bool next) override {
        if (!QWidget::focusNextPrevChild(next))
            return false;
        QWidget *focused = focusWidget();
        if (focused && focused != m_passedOver)
            ensureWidgetVisible(focused);
        return true;
    }

private:
    QPointer<QWidget> m_passedOver;
};

} // namespace

void FormControls::setupControls(QWidget *form, GridModel &cells) {
    auto *scroll = named(new FormScrollArea(form), "VertScrollBox");
    m_scroll = scroll;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created as the form's child, so the controls take the form's font
    // before they size themselves; the scroll area adopts it below.
    m_content = named(new QWidget(form), "FormContent");
    QWidget *f = m_content;

    // In the designed creation order: later controls lie above earlier ones.
    StaticText1 = named(new QLabel(QStringLiteral("Protokol o zakreslování slunečních skvrn "), f),
                        "StaticText1");
    StaticText1->setFont(formstyle::font(32));
    // A static text sizes itself to its caption; the stand-in font is wider
    // than the designed one, so the designed 589 pixels would cut the title.
    StaticText1->setGeometry(
        78, 37, std::max(DesignedForm::StaticText1Width, StaticText1->sizeHint().width()), 41);
    Prehled = button(f, "Prehled", QStringLiteral("Přehled"), {616, -1, 75, 25});
    PdfButton = button(f, "PdfButton", QStringLiteral("PDF"), {696, -1, 75, 25});
    Oprava = button(f, "Oprava", QStringLiteral("Oprava"), {776, -1, 75, 25});
    Tiskb = button(f, "Tiskb", QStringLiteral("Tisk"), {856, -1, 75, 25});
    Button4 = button(f, "Button4", QStringLiteral("Legenda"), {936, -1, 137, 25});
    Label1 = label(f, "Label1", FormHeaderLabels[ProtocolHeader::StationName], 78, 109);
    Edit1 = edit(f, "Edit1", {254, 101, 353, 28});
    Label2 = label(f, "Label2", FormHeaderLabels[ProtocolHeader::StationNumber], 646, 109);
    Edit2 = edit(f, "Edit2", {758, 101, 121, 28});
    Button2 = button(f, "Button2", QStringLiteral("?"), {902, 101, 33, 28});
    Button2->setToolTip(QStringLiteral("Výběr stanice ze seznamu "));
    Button2->hide();
    Panel2 = named(new QFrame(f), "Panel2");
    Panel2->setGeometry(606, 101, 297, 305);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(Panel2, Silver);
    ListBox1 = named(new StationListBox(Panel2), "ListBox1");
    ListBox1->setGeometry(8, 8, 281, 289);
    Panel2->hide();
    Label3 = label(f, "Label3", FormHeaderLabels[ProtocolHeader::StationAddress], 78, 141);
    Edit3 = edit(f, "Edit3", {254, 133, 627, 28});
    Label4 = label(f, "Label4", FormHeaderLabels[ProtocolHeader::Contact], 78, 173);
    Edit4 = edit(f, "Edit4", {254, 165, 361, 28});
    Label5 = label(f, "Label5", FormHeaderLabels[ProtocolHeader::Month], 78, 205);
    ComboBox1 = combo(f, "ComboBox1", {254, 205, 145, 28});
    for (int m = 1; m <= 12; ++m)
        ComboBox1->addItem(QString::number(m));
    ComboBox1->setMaxVisibleItems(12);
    Edit6 = edit(f, "Edit6", {432, 961, 1, 28});
    scroll->passOver(Edit6);
    Label6 = label(f, "Label6", FormHeaderLabels[ProtocolHeader::Year], 478, 213);
    Edit5 = edit(f, "Edit5", {534, 205, 73, 28});
    Label7 = label(f, "Label7", FormHeaderLabels[ProtocolHeader::Instrument], 78, 261);
    ComboBox2 = combo(f, "ComboBox2", {166, 253, 201, 28});
    ComboBox2->addItems({QStringLiteral("Refraktor"), QStringLiteral("Reflektor - zrcadlový")});
    Label13 = label(f, "Label13", FormHeaderLabels[ProtocolHeader::Aperture], 398, 261);
    Edit9 = edit(f, "Edit9", {502, 253, 73, 28});
    Label8 = label(f, "Label8", FormHeaderLabels[ProtocolHeader::FocalLength], 590, 261);
    Edit7 = edit(f, "Edit7", {710, 253, 57, 28});
    Label9 = label(f, "Label9", FormHeaderLabels[ProtocolHeader::Eyepiece], 782, 261);
    Edit8 = edit(f, "Edit8", {894, 253, 41, 28});
    Label10 = label(f, "Label10", FormHeaderLabels[ProtocolHeader::Method], 78, 309);
    Edit10 = edit(f, "Edit10", {166, 301, 329, 28});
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
    formstyle::drawGroupFrameCheaply(GroupBox1);
    static const char *const observerLabels[9] = {"Label22", "Label23", "Label24",
                                                  "Label25", "Label26", "Label11",
                                                  "Label14", "Label15", "Label16"};
    static const int labelX[3] = {64, 352, 656};
    static const int editX[3] = {96, 384, 685};
    std::array<QLabel *, 9> observerLabelControls{};
    for (int i = 0; i < 9; ++i) {
        const int column = i / 3;
        const int line = i % 3;
        observerLabelControls[i] =
            label(GroupBox1, observerLabels[i], QStringLiteral("č.%1").arg(i + 1), labelX[column],
                  45 + 32 * line);
        const QByteArray name = "Edit" + QByteArray::number(18 + i);
        Observers[i] = edit(GroupBox1, name.constData(), {editX[column], 37 + 32 * line, 180, 28});
    }

    StringGrid1 = named(new StringGrid(cells, f), "StringGrid1");
    StringGrid1->setGeometry(DesignedForm::GridLeft, DesignedForm::GridTop, 817, 193);
    // The designed 16-pixel font, or the largest smaller one whose whole line
    // fits the text's room in a 20-pixel row: below it, the tails of g, y and
    // the comma would be cut off.
    StringGrid1->setFont(
        formstyle::fontWithin(16, DesignedForm::DefaultRowHeight - 2 * CellTextInset));
    StringGrid1->setColumnWidthPx(GridModel::RemarkColumn, DesignedForm::RemarkColumnWidth);
    StringGrid1->setRowHeightPx(GridModel::SeparatorRow, DesignedForm::SeparatorRowHeight);
    StringGrid1->setRowHeightPx(0, DesignedForm::CaptionRowHeight);
    StringGrid1->setRowHeightPx(1, DesignedForm::CaptionRowHeight);

    ComboBox3 = combo(f, "ComboBox3", {742, 709, 329, 28});
    ComboBox3->addItems({QStringLiteral("Projekcí "), QStringLiteral("Vizuálně")});
    ComboBox3->setEditText(QStringLiteral("Projekcí na 25cm"));
    ComboBox3->setToolTip(QStringLiteral("Upravit podle potřeby"));
    ComboBox3->hide();

    Panel1 = named(new QFrame(f), "Panel1");
    Panel1->setGeometry(190, 741, DesignedForm::Panel1Width, DesignedForm::Panel1Height);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(Panel1, AppWorkspace);
    Button1 = button(Panel1, "Button1", QStringLiteral("Uložit"), {40, 15, 529, 50});
    Button1->setFont(formstyle::font(32));

    Panel3 = named(new QFrame(f), "Panel3");
    Panel3->setGeometry(166, 861, 1, 1);

    // The picker's panel lies over the header fields around the station
    // number; of the controls that overlap it only StaticText2 lies above it,
    // until a press into Edit1 brings the panel to the front.
    Panel2->raise();
    StaticText2->raise();

    m_scroll->setWidget(m_content);
    setBackground(m_content, FormColour);
    // Where the window is larger than the content, the form's colour shows
    // around it, not Qt's default grey.
    setBackground(form, FormColour);
    setBackground(m_scroll->viewport(), FormColour);
    setBackground(GroupBox1, GroupColour);
    nameForScreenReaders(observerLabelControls);
    setTabOrder();

    // A wheel step belongs to the control with the keyboard focus. Qt hands
    // the focus to a combo box when the wheel turns over it, so no control
    // may take the focus by the wheel.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

void FormControls::nameForScreenReaders(const std::array<QLabel *, 9> &observerLabels) {
    // Each header field is named after its label, which is also made its
    // buddy, so that a screen reader can tell which label is whose. Qt
    // would otherwise name the observers all after their group's title and
    // the rest not at all.
    const auto controls = headerControls();
    const auto labels = headerLabelControls();
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        const auto field = static_cast<ProtocolHeader::Field>(f);
        QWidget *control = controls[f];
        const QString name = headerFieldName(field);
        control->setAccessibleName(name);
        // The edit box inside a combo box is the field the reader enters.
        if (auto *box = qobject_cast<QComboBox *>(control))
            box->lineEdit()->setAccessibleName(name);
        QLabel *label =
            HeaderLabels::hasLabel(f) ? labels[f] : observerLabels[f - ProtocolHeader::Observer1];
        label->setBuddy(control);
    }
    // The one-pixel field the month's Tab lands in, before the year.
    Edit6->setAccessibleName(QStringLiteral("Měsíc zadán"));
    Edit6->setAccessibleDescription(QStringLiteral("Klávesa Tab přejde na pole Rok."));
    // The hidden choice of the method, and the hidden picker button ("?"
    // opens the station list, "Z" closes it).
    ComboBox3->setAccessibleName(QStringLiteral("Výběr metody"));
    ComboBox3->lineEdit()->setAccessibleName(ComboBox3->accessibleName());
    Button2->setAccessibleName(QStringLiteral("Výběr stanice ze seznamu"));
    ListBox1->setAccessibleName(QStringLiteral("Seznam stanic"));
    StringGrid1->setAccessibleName(QStringLiteral("Tabulka pozorování"));
}

void FormControls::setTabOrder() {
    // The designed order of the Tab key: the grid first, then the header from
    // the station down, the observers, the save button, the buttons along the
    // top, and last the method. Edit6 follows the month box, so the Tab that
    // a month change presses lands in that one-pixel field.
    QList<QWidget *> chain = {StringGrid1, Edit1,     Edit2, Edit3, Edit4, ComboBox1, Edit6,
                              Edit5,       ComboBox2, Edit9, Edit7, Edit8, ComboBox3};
    for (QLineEdit *e : Observers)
        chain << e;
    chain << Button1 << Button2 << ListBox1 << Button3 << Button5 << Tiskb << Button4 << Oprava
          << PdfButton << Prehled << Edit10;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

std::array<QWidget *, ProtocolHeader::FieldCount> FormControls::headerControls() const {
    return {Edit1,        Edit2,        Edit3,        Edit4,        ComboBox1,
            Edit5,        ComboBox2,    Edit9,        Edit7,        Edit8,
            Edit10,       Observers[0], Observers[1], Observers[2], Observers[3],
            Observers[4], Observers[5], Observers[6], Observers[7], Observers[8]};
}

std::array<QLabel *, HeaderLabels::Count> FormControls::headerLabelControls() const {
    return {Label1, Label2,  Label3, Label4, Label5, Label6,
            Label7, Label13, Label8, Label9, Label10};
}

void chooseKeepingText(QComboBox *box, int index) {
    if (box->currentIndex() == index)
        return;
    QLineEdit *edit = box->lineEdit();
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    // Choosing the item writes its text into the box; what was typed goes
    // back at once.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
    edit->setText(text);
    edit->setCursorPosition(caret);
}
