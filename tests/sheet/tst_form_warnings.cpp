// SPDX-License-Identifier: GPL-3.0-or-later
// A day whose numbers cannot all be true, typed into the form: the cell the
// broken rule computes is marked in light orange with the rule as its
// tooltip, and the mark goes once the typo is fixed. The marks are the
// screen's alone: the file, "Suma" and the page stay as they are.
#include "formtest.h"

#include "common/files.h"
#include "common/protocolfiles.h"
#include "common/typing.h"
#include "printout/pagescale.h"
#include "printout/protocolpage.h"
#include "printout/recordingcanvas.h"
#include "sheet/stringgrid.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>

namespace {

constexpr int G = GridModel::GColumn, F = GridModel::FColumn, R = GridModel::RColumn,
              Gc = GridModel::GcColumn, Fc = GridModel::FcColumn, Rc = GridModel::RcColumn,
              North = GridModel::RNorthColumn, South = GridModel::RSouthColumn;

// Day 5 of the month.
constexpr int Row = GridModel::FirstDayRow + 4;

struct Typed {
    int column;
    QString text;
};
using TypedCells = QList<Typed>;

} // namespace

Q_DECLARE_METATYPE(Typed)

class TestFormWarnings : public FormTest {
    Q_OBJECT
private Q_SLOTS:
    void eachRuleMarkedUntilFixed_data();
    void eachRuleMarkedUntilFixed();
    void ruleNeedsWholeNumbers_data();
    void ruleNeedsWholeNumbers();
    void focusMarkShowsOnAMarkedCell();
    void shadedDayMarkedToo();
    void cutTextAndWarningShareTheTooltip();
    void screenReaderHearsTheWarning();
    void savedAndSummedAsTyped();
    void pageDrawnAsWithoutTheMark_data();
    void pageDrawnAsWithoutTheMark();

private:
    StringGrid *grid() { return control<StringGrid>(form, "StringGrid1"); }
    // Types the text into the cell through the keyboard, as the user does,
    // and closes the cell's editor with Return.
    void typeInto(int column, int row, const QString &text);
    // The tooltip the grid shows over the cell; empty for none.
    QString shownTooltip(int column, int row);
    // The columns 1 to 16 of the row that the model marks: the warning's
    // colour, a tooltip and the same description. A cell with only some of
    // them comes as its column negated.
    QList<int> markedColumns(int row);
};

void TestFormWarnings::typeInto(int column, int row, const QString &text) {
    grid()->setFocus();
    grid()->setCurrentCell(column, row);
    if (text.isEmpty()) {
        // Emptied in its editor.
        key(Qt::Key_F2);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
    } else {
        // Typing opens the cell's editor, which starts from an empty text.
        type(text);
    }
    key(Qt::Key_Return);
    QCOMPARE(cell(column, row), text);
}

QString TestFormWarnings::shownTooltip(int column, int row) {
    // No tooltip is up before, so that one shown is this cell's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tooltip stays up)");
    const QPoint centre = grid()->cellRect(column, row).center();
    QHelpEvent help(QEvent::ToolTip, centre, grid()->viewport()->mapToGlobal(centre));
    QApplication::sendEvent(grid()->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QList<int> TestFormWarnings::markedColumns(int row) {
    QList<int> marked;
    const GridModel &cells = fx->cells();
    for (int column = 1; column < GridModel::ColumnCount; ++column) {
        const QModelIndex index = cells.index(row, column);
        const bool warned = index.data(Qt::BackgroundRole).value<QColor>() == CellColours::Warning;
        const QString tooltip = index.data(Qt::ToolTipRole).toString();
        // A screen reader hears what the tooltip shows.
        const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
        if (warned && !tooltip.isEmpty() && description == tooltip)
            marked << column;
        else if (warned || !tooltip.isEmpty() || !description.isEmpty())
            marked << -column; // half marked: no list expected has it
    }
    return marked;
}

void TestFormWarnings::eachRuleMarkedUntilFixed_data() {
    QTest::addColumn<TypedCells>("typed");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<Typed>("fix");
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QTest::newRow("r is 10·g + f") << TypedCells{{G, "3"}, {F, "14"}, {R, "45"}} << QList<int>{R}
                                   << s("r má být 10·g + f = 44") << Typed{R, "44"};
    QTest::newRow("r fixed by its g") << TypedCells{{G, "4"}, {F, "14"}, {R, "44"}} << QList<int>{R}
                                      << s("r má být 10·g + f = 54") << Typed{G, "3"};
    QTest::newRow("rc is 10·gc + fc")
        << TypedCells{{Gc, "2"}, {Fc, "5"}, {Rc, "52"}} << QList<int>{Rc}
        << s("rc má být 10·gc + fc = 25") << Typed{Rc, "25"};
    QTest::newRow("gc no more than g") << TypedCells{{G, "2"}, {Gc, "3"}} << QList<int>{Gc}
                                       << s("gc nemá být větší než g (2)") << Typed{Gc, "2"};
    QTest::newRow("fc no more than f") << TypedCells{{F, "4"}, {Fc, "6"}} << QList<int>{Fc}
                                       << s("fc nemá být větší než f (4)") << Typed{F, "6"};
    QTest::newRow("f no fewer than g") << TypedCells{{G, "3"}, {F, "2"}} << QList<int>{F}
                                       << s("f nemá být menší než g (3)") << Typed{F, "3"};
    QTest::newRow("no spots without groups") << TypedCells{{G, "0"}, {F, "5"}} << QList<int>{F}
                                             << s("f má být 0, když g = 0") << Typed{G, "2"};
    QTest::newRow("hemispheres make r")
        << TypedCells{{R, "44"}, {North, "30"}, {South, "10"}} << QList<int>{North, South}
        << s("r Nor. + r Sou. má být r = 44") << Typed{South, "14"};
    QTest::newRow("hemispheres fixed by r")
        << TypedCells{{R, "45"}, {North, "30"}, {South, "14"}} << QList<int>{North, South}
        << s("r Nor. + r Sou. má být r = 45") << Typed{R, "44"};
    QTest::newRow("the rule's cell emptied")
        << TypedCells{{G, "3"}, {F, "14"}, {R, "45"}} << QList<int>{R}
        << s("r má být 10·g + f = 44") << Typed{R, ""};
}

void TestFormWarnings::eachRuleMarkedUntilFixed() {
    QFETCH(TypedCells, typed);
    QFETCH(QList<int>, marked);
    QFETCH(QString, tooltip);
    QFETCH(Typed, fix);
    for (const Typed &t : typed)
        typeInto(t.column, Row, t.text);
    QCOMPARE(markedColumns(Row), marked);
    // The cell is current no more: what shows is the mark alone.
    grid()->setCurrentCell(1, Row + 3);
    for (const int column : marked) {
        QCOMPARE(fx->cells().index(Row, column).data(Qt::ToolTipRole).toString(), tooltip);
        QCOMPARE(cellColour(column, Row), CellColours::Warning);
        QCOMPARE(shownTooltip(column, Row), tooltip);
    }
    // The row's other cells and the rows around it are as ever.
    QCOMPARE(cellColour(1, Row), CellColours::Data);
    QCOMPARE(markedColumns(Row - 1), QList<int>{});
    QCOMPARE(markedColumns(Row + 1), QList<int>{});
    QCOMPARE(shownTooltip(1, Row), QString());

    // The fix, in whichever cell of the row, tells the view of the marks it
    // takes away.
    QSignalSpy changes(&fx->cells(), &GridModel::dataChanged);
    typeInto(fix.column, Row, fix.text);
    QCOMPARE(markedColumns(Row), QList<int>{});
    grid()->setCurrentCell(1, Row + 3);
    for (const int column : marked) {
        const bool told = std::any_of(changes.begin(), changes.end(), [&](const auto &args) {
            const QModelIndex first = args.at(0).template value<QModelIndex>();
            const QModelIndex last = args.at(1).template value<QModelIndex>();
            return first.row() <= Row && last.row() >= Row && first.column() <= column &&
                   last.column() >= column &&
                   args.at(2).template value<QList<int>>().contains(Qt::BackgroundRole);
        });
        QVERIFY2(told, qPrintable(QStringLiteral("column %1").arg(column)));
        QCOMPARE(cellColour(column, Row), CellColours::Data);
        QCOMPARE(shownTooltip(column, Row), QString());
    }
    // Typed again, the typo is marked again.
    for (const Typed &t : typed) {
        if (t.column == fix.column)
            typeInto(t.column, Row, t.text);
    }
    QCOMPARE(markedColumns(Row), marked);
}

// A rule is checked only when every cell it reads holds a whole number; the
// mark comes with the number that completes it.
void TestFormWarnings::ruleNeedsWholeNumbers_data() {
    QTest::addColumn<TypedCells>("typed");
    QTest::addColumn<Typed>("completing");
    QTest::newRow("f with a full stop")
        << TypedCells{{G, "3"}, {F, "1.4"}, {R, "45"}} << Typed{F, "14"};
    QTest::newRow("g empty") << TypedCells{{F, "14"}, {R, "45"}} << Typed{G, "3"};
    QTest::newRow("r only a full stop")
        << TypedCells{{G, "3"}, {F, "14"}, {R, "."}} << Typed{R, "45"};
    QTest::newRow("one hemisphere empty")
        << TypedCells{{R, "45"}, {North, "30"}} << Typed{South, "14"};
    QTest::newRow("g a number of two full stops")
        << TypedCells{{G, "3.0."}, {Gc, "4"}} << Typed{G, "3"};
}

void TestFormWarnings::ruleNeedsWholeNumbers() {
    QFETCH(TypedCells, typed);
    QFETCH(Typed, completing);
    for (const Typed &t : typed)
        typeInto(t.column, Row, t.text);
    QCOMPARE(markedColumns(Row), QList<int>{});
    typeInto(completing.column, Row, completing.text);
    QVERIFY(!markedColumns(Row).isEmpty());
}

// The current cell of the focused grid keeps its colour on a marked cell,
// so that the user sees where the typing goes.
void TestFormWarnings::focusMarkShowsOnAMarkedCell() {
    typeInto(G, Row, QStringLiteral("3"));
    typeInto(F, Row, QStringLiteral("14"));
    typeInto(R, Row, QStringLiteral("45"));
    grid()->setCurrentCell(R, Row);
    QVERIFY(grid()->hasFocus());
    QCOMPARE(cellColour(R, Row), CellColours::Marked);
    control<QLineEdit>(form, "Edit1")->setFocus();
    QCOMPARE(cellColour(R, Row), CellColours::Warning);
}

// A day the month lacks is saved and summed all the same: its typo shows
// through the shading.
void TestFormWarnings::shadedDayMarkedToo() {
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    chooseMonth(2);
    const int day30 = GridModel::FirstDayRow + 29;
    typeInto(G, day30, QStringLiteral("3"));
    typeInto(F, day30, QStringLiteral("2"));
    control<QLineEdit>(form, "Edit1")->setFocus();
    QCOMPARE(cellColour(F, day30), CellColours::Warning);
    QCOMPARE(cellColour(G, day30), CellColours::Marked);
    QCOMPARE(shownTooltip(F, day30), QString::fromUtf8("f nemá být menší než g (3)"));
}

// A figure too wide for its cell is offered whole in the tooltip, the
// warning on the line below it.
void TestFormWarnings::cutTextAndWarningShareTheTooltip() {
    typeInto(G, Row, QStringLiteral("3"));
    typeInto(F, Row, QStringLiteral("14"));
    typeInto(R, Row, QStringLiteral("123456789"));
    QVERIFY(!grid()->cutTextAt(R, Row).isEmpty());
    QCOMPARE(shownTooltip(R, Row), QString::fromUtf8("123456789\nr má být 10·g + f = 44"));
}

// The marked cell's description, which a screen reader reads out with it,
// is the warning; the cell's name stays its text.
void TestFormWarnings::screenReaderHearsTheWarning() {
    typeInto(G, Row, QStringLiteral("0"));
    typeInto(F, Row, QStringLiteral("5"));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *marked = table->tableInterface()->cellAt(Row, F);
    QVERIFY(marked);
    QCOMPARE(marked->text(QAccessible::Description), QString::fromUtf8("f má být 0, když g = 0"));
    QCOMPARE(marked->text(QAccessible::Name), QStringLiteral("5"));
    QCOMPARE(table->tableInterface()->cellAt(Row, G)->text(QAccessible::Description), QString());
    typeInto(F, Row, QStringLiteral("0"));
    QCOMPARE(table->tableInterface()->cellAt(Row, F)->text(QAccessible::Description), QString());
}

// The file holds the day as typed, and "Suma" adds up the typed values.
void TestFormWarnings::savedAndSummedAsTyped() {
    typeInto(1, GridModel::FirstDayRow, QStringLiteral("8"));
    typeInto(2, GridModel::FirstDayRow, QStringLiteral("30"));
    typeInto(G, GridModel::FirstDayRow, QStringLiteral("3"));
    typeInto(F, GridModel::FirstDayRow, QStringLiteral("14"));
    typeInto(R, GridModel::FirstDayRow, QStringLiteral("45"));
    QCOMPARE(markedColumns(GridModel::FirstDayRow), QList<int>{R});

    dialogs->answers = {true};
    control<QPushButton>(form, "Button1")->click();
    QCOMPARE(dialogs->shown, QStringList{SaveQuestion});
    protocolfiles::Protocol expected = protocolfiles::startSheet();
    expected.days = {{1, "8;30;3;14;45"}};
    expected.sums = ";;3;14;45;0;0;0;0;0;0;0;0;0;;N=1";
    expected.averages = ";;3,0;14,0;45,0;0;0;0;0;0;0;0;0;0;;3,2%";
    QCOMPARE(readBytes(fx->path(QStringLiteral("201801_000.csv"))), protocolfiles::bytes(expected));
    // The sums on the screen are those of the file.
    QCOMPARE(cell(R, GridModel::SumRow), QStringLiteral("45"));
    QCOMPARE(cell(R, GridModel::AverageRow), QStringLiteral("45,0"));
    QCOMPARE(markedColumns(GridModel::SumRow), QList<int>{});
    QCOMPARE(markedColumns(GridModel::FirstDayRow), QList<int>{R});
}

void TestFormWarnings::pageDrawnAsWithoutTheMark_data() {
    QTest::addColumn<int>("variant");
    QTest::newRow("printed sheet") << int(PageVariant::PrintedSheet);
    QTest::newRow("page image") << int(PageVariant::PageImage);
}

// The page of a sheet with a marked cell is drawn as the page of the same
// sheet without the typo: the one text apart, call for call the same.
void TestFormWarnings::pageDrawnAsWithoutTheMark() {
    QFETCH(int, variant);
    typeInto(G, Row, QStringLiteral("3"));
    typeInto(F, Row, QStringLiteral("14"));
    typeInto(R, Row, QStringLiteral("45"));
    const auto draw = [&] {
        RecordingCanvas canvas;
        drawProtocolPage(canvas, PageScale(2400), PageVariant(variant), pageContent(form->sheet()));
        return canvas.calls;
    };
    QCOMPARE(markedColumns(Row), QList<int>{R});
    const QStringList marked = draw();
    typeInto(R, Row, QStringLiteral("44"));
    QCOMPARE(markedColumns(Row), QList<int>{});
    const QStringList plain = draw();
    QCOMPARE(marked.size(), plain.size());
    QList<qsizetype> differences;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] != plain[i])
            differences << i;
    }
    QCOMPARE(differences.size(), 1);
    const qsizetype i = differences.first();
    const QString place = marked[i].section(u' ', 0, 2);
    QCOMPARE(marked[i], place + QStringLiteral(" 45"));
    QCOMPARE(plain[i], place + QStringLiteral(" 44"));
}

QTEST_MAIN(TestFormWarnings)
#include "tst_form_warnings.moc"
