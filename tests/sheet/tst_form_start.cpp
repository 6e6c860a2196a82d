// SPDX-License-Identifier: GPL-3.0-or-later
// The form as it starts: its controls in their places with their texts,
// the header and the grid it starts with, what is hidden, the tab order.
#include "formtest.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

// Holds the freshly started form against fixed expectations: a table of controls with their places
// and texts, then the header, the grid, what is visible and the order of focus. The table's rows
// reach the matching slot one at a time, and each control is found by its object name, so a
// renamed control fails as a missing one. The slots only read the form, so none depends on another
// having run. The form, its fixture and the recorded dialogs come from the base class.
class TestFormStart : public FormTest {
    Q_OBJECT
private Q_SLOTS:
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void startHeaderAndGrid();
    void hiddenControls();
    void tabOrder();
};

// A width of -1 marks a label, whose real width depends on the font and is tested differently; a y
// of -1, as for Oprava, is a true position. Qt counts geometry from the parent's corner, so the 8,
// 8 of ListBox1 is measured inside its parent.
void TestFormStart::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Oprava") << "Oprava" << QRect(776, -1, 75, 25) << "Oprava";
    QTest::newRow("Tiskb") << "Tiskb" << QRect(856, -1, 75, 25) << "Tisk";
    QTest::newRow("Button4") << "Button4" << QRect(936, -1, 137, 25) << "Legenda";
    QTest::newRow("Edit1") << "Edit1" << QRect(254, 101, 353, 28) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(758, 101, 121, 28) << "000";
    QTest::newRow("Button2") << "Button2" << QRect(902, 101, 33, 28) << "?";
    QTest::newRow("Panel2") << "Panel2" << QRect(606, 101, 297, 305) << "";
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 8, 281, 289) << "";
    QTest::newRow("Edit3") << "Edit3" << QRect(254, 133, 627, 28) << "";
    QTest::newRow("Edit4") << "Edit4" << QRect(254, 165, 361, 28) << "";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(254, 205, 145, 28) << "1";
    QTest::newRow("Edit6") << "Edit6" << QRect(432, 961, 1, 28) << "";
    QTest::newRow("Edit5") << "Edit5" << QRect(534, 205, 73, 28) << "2018";
    QTest::newRow("ComboBox2") << "ComboBox2" << QRect(166, 253, 201, 28) << "Refraktor";
    QTest::newRow("Edit9") << "Edit9" << QRect(502, 253, 73, 28) << "";
    QTest::newRow("Edit7") << "Edit7" << QRect(710, 253, 57, 28) << "";
    QTest::newRow("Edit8") << "Edit8" << QRect(894, 253, 41, 28) << "";
    QTest::newRow("Edit10") << "Edit10" << QRect(166, 301, 329, 28) << "Projekcí na";
    QTest::newRow("Button3") << "Button3" << QRect(1006, 221, 75, 25) << "Button3";
    QTest::newRow("Button5") << "Button5" << QRect(968, 293, 75, 25) << "Button5";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(46, 341, 937, 145)
                               << "Pozorovatelé -  Přijmení jméno     číslo  zapsat do tabulky ";
    QTest::newRow("ComboBox3") << "ComboBox3" << QRect(742, 709, 329, 28) << "Projekcí na 25cm";
    QTest::newRow("Button1") << "Button1" << QRect(40, 15, 529, 50) << "Uložit";
    QTest::newRow("Edit18") << "Edit18" << QRect(96, 37, 180, 28) << "";
    QTest::newRow("Edit20") << "Edit20" << QRect(96, 101, 180, 28) << "";
    QTest::newRow("Edit22") << "Edit22" << QRect(384, 69, 180, 28) << "";
    QTest::newRow("Edit26") << "Edit26" << QRect(685, 101, 180, 28) << "";
    QTest::newRow("Label1") << "Label1" << QRect(78, 109, -1, 20) << "Hvězdárna (stanice)  ";
    QTest::newRow("Label3") << "Label3" << QRect(78, 141, -1, 20) << "Adresa    (stanice)";
    QTest::newRow("Label4") << "Label4" << QRect(78, 173, -1, 20) << "tel..   email";
    QTest::newRow("Label13") << "Label13" << QRect(398, 261, -1, 20) << "Průměr mm:";
    QTest::newRow("Label11") << "Label11" << QRect(352, 109, -1, 20) << "č.6";
    QTest::newRow("Label16") << "Label16" << QRect(656, 109, -1, 20) << "č.9";
}

void TestFormStart::controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // Searched as a plain QWidget because the table mixes many kinds of control. The check that
    // follows stops the row before a null pointer is used.
    QWidget *w = form->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (geometry.width() < 0) {
        // Labels size themselves to their captions.
        QCOMPARE(w->pos(), geometry.topLeft());
        // Only the width is left open for a label: its position and its height of 20 must still
        // match exactly.
        QCOMPARE(w->height(), geometry.height());
        // At least the size hint, so that the caption is not cut whatever the font's widths are.
        QVERIFY(w->width() >= w->sizeHint().width());
    } else {
        QCOMPARE(w->geometry(), geometry);
    }
    // Each kind of control keeps its text elsewhere, so the kind is found by casting. A widget of
    // none of these kinds leaves the string null, which compares equal to the empty text in the
    // table.
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        shown = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(w))
        shown = c->currentText();
    else if (auto *b = qobject_cast<QPushButton *>(w))
        shown = b->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    QCOMPARE(shown, text);
}

void TestFormStart::startHeaderAndGrid() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Protokol"));
    QCOMPARE(form->width(), 1115);
    const ProtocolHeader h = form->sheet().header();
    QCOMPARE(h.values, startHeader().values);
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->count(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(control<QComboBox>(form, "ComboBox1")->itemText(i), QString::number(i + 1));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->itemText(1),
             QStringLiteral("Reflektor - zrcadlový"));
    QCOMPARE(form->protocolFolder(), fx->dir.path());
    QCOMPARE(form->sheet().daysInMonth(), 31);

    QCOMPARE(cell(0, 0), QStringLiteral("Den"));
    QCOMPARE(cell(15, 0), QStringLiteral("Č.Poz."));
    QCOMPARE(cell(16, 0), QStringLiteral("Poznámka"));
    QCOMPARE(cell(10, 0), QStringLiteral("r Nor."));
    QStringList row1;
    for (int c = 0; c < 17; ++c)
        row1 << cell(c, 1);
    QCOMPARE(row1.join(u'|'), QStringLiteral("|h|m||||||||rS|rJ|||||"));
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(cell(0, day + 1), QString::number(day));
    QCOMPARE(cell(0, 33), QString());
    QCOMPARE(cell(0, 34), QStringLiteral("Suma"));
    QCOMPARE(cell(0, 35), QStringLiteral("Prům."));

    StringGrid *g = control<StringGrid>(form, "StringGrid1");
    QCOMPARE(g->currentColumn(), 1);
    QCOMPARE(g->currentRow(), 34);
    QCOMPARE(g->geometry(), QRect(48, 485, 1038, 792));
    QCOMPARE(g->columnWidthPx(16), 200);
    QCOMPARE(g->columnWidthPx(5), 50);
    QCOMPARE(g->rowHeightPx(0), 24);
    QCOMPARE(g->rowHeightPx(1), 24);
    QCOMPARE(g->rowHeightPx(2), 20);
    QCOMPARE(g->rowHeightPx(33), 5);
    // Every row fits: the last one ends inside the grid's frame.
    QVERIFY(g->cellRect(16, 35).bottom() < g->viewport()->height());
    QVERIFY(g->cellRect(16, 35).right() < g->viewport()->width());
    // The content reaches 50 pixels below the save panel, and starts at the top.
    QCOMPARE(control<QFrame>(form, "Panel1")->y(), 1287);
    QCOMPARE(form->findChild<QWidget *>(QStringLiteral("Panel3"))->y(), 1418);
    QCOMPARE(form->content()->height(), 1419);
    QCOMPARE(form->scrollArea()->verticalScrollBar()->value(), 0);
    QVERIFY(dialogs->shown.isEmpty());
}

// Qt calls a widget visible only when its parents are shown too, so the first loop alone would
// also pass on a form that was never shown; the second loop rules that out. A control scrolled out
// of sight still counts as visible. Each name must exist, as the found pointer is used at once.
void TestFormStart::hiddenControls() {
    for (const char *name : {"Button2", "Button3", "Button5", "ComboBox3", "Panel2"})
        QVERIFY2(!form->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    for (const char *name : {"Edit1", "StringGrid1", "Button1", "Edit26", "StaticText2"})
        QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
}

void TestFormStart::tabOrder() {
    // Tab from the month box lands in the one-pixel Edit6; from the
    // instrument box in the aperture field.
    QWidget *w = control<StringGrid>(form, "StringGrid1");
    // The grid itself is the first of the 22 names, since a name is noted before the step to the
    // next widget.
    QStringList order;
    for (int i = 0; i < 22; ++i) {
        order << w->objectName();
        // Qt's focus chain is a ring through the window's widgets, including ones that Tab would
        // not stop at. Those without a focus policy, hidden within the form or without a name are
        // stepped over. A widget that takes focus by click alone would be listed as well, and
        // would then fail the comparison.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form) ||
               w->objectName().isEmpty());
    }
    QCOMPARE(order.join(u' '),
             QStringLiteral("StringGrid1 Edit1 Edit2 Edit3 Edit4 ComboBox1 Edit6 Edit5 ComboBox2 "
                            "Edit9 Edit7 Edit8 Edit18 Edit19 Edit20 Edit21 Edit22 Edit23 Edit24 "
                            "Edit25 Edit26 Button1"));
}

QTEST_MAIN(TestFormStart)
#include "tst_form_start.moc"
