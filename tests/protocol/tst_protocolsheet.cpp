// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol being edited, without a form: what a change of it tells, the
// month's length that numbers and shades the day rows, its content with
// the text being typed, and the user's cell edits taken back.
#include "protocol/protocolsheet.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

class TestProtocolSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAsAFreshForm();
    void fieldChangeIsTold();
    void monthLengthNumbersAndShades_data();
    void monthLengthNumbersAndShades();
    void typedTextIsContent();
    void contentComesBack();
    void cellEditsAreTakenBackStepByStep();
    void stepOverwritesNothingWrittenSince();
};

void TestProtocolSheet::startsAsAFreshForm() {
    const ProtocolSheet sheet;
    QCOMPARE(sheet.header().values, startHeader().values);
    QCOMPARE(sheet.daysInMonth(), 31);
    QCOMPARE(sheet.grid().text(0, GridModel::FirstDayRow + 30), QStringLiteral("31"));
    QCOMPARE(sheet.grid().text(5, 0), QStringLiteral("r"));
    QCOMPARE(sheet.grid().text(0, GridModel::SumRow), QStringLiteral("Suma"));
}

void TestProtocolSheet::fieldChangeIsTold() {
    ProtocolSheet sheet;
    QSignalSpy fields(&sheet, &ProtocolSheet::fieldChanged);
    QSignalSpy changes(&sheet, &ProtocolSheet::changed);
    sheet.setField(ProtocolHeader::Year, QStringLiteral("2024"));
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().first().value<ProtocolHeader::Field>(), ProtocolHeader::Year);
    QCOMPARE(changes.size(), 1);
    // The same value again is no change; a header set whole tells each
    // value that differs, and only those.
    sheet.setField(ProtocolHeader::Year, QStringLiteral("2024"));
    QCOMPARE(changes.size(), 1);
    ProtocolHeader header = sheet.header();
    header[ProtocolHeader::StationNumber] = QStringLiteral("042");
    header[ProtocolHeader::Observer9] = QStringLiteral("Nováková");
    sheet.setHeader(header);
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(1).first().value<ProtocolHeader::Field>(), ProtocolHeader::StationNumber);
    QCOMPARE(fields.at(2).first().value<ProtocolHeader::Field>(), ProtocolHeader::Observer9);
    QCOMPARE(sheet.header(), header);
    // A cell is a change of the sheet too.
    sheet.grid().setText(3, GridModel::FirstDayRow, QStringLiteral("4"));
    QCOMPARE(changes.size(), 4);
}

void TestProtocolSheet::monthLengthNumbersAndShades_data() {
    QTest::addColumn<int>("days");
    QTest::newRow("February") << 28;
    QTest::newRow("leap February") << 29;
    QTest::newRow("April") << 30;
    QTest::newRow("January") << 31;
}

void TestProtocolSheet::monthLengthNumbersAndShades() {
    QFETCH(int, days);
    ProtocolSheet sheet;
    QSignalSpy changes(&sheet.grid(), &GridModel::dataChanged);
    sheet.setDaysInMonth(days);
    QCOMPARE(sheet.daysInMonth(), days);
    const GridModel &grid = sheet.grid();
    for (int day = 1; day <= 31; ++day) {
        const int row = GridModel::FirstDayRow + day - 1;
        QCOMPARE(grid.text(0, row), day <= days ? QString::number(day) : QString());
        const QColor fill = grid.index(row, 4).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(fill, day <= days ? CellColours::Data : CellColours::Marked);
        // The day number of a lacking day is shaded too, and stays a caption.
        QCOMPARE(grid.index(row, 0).data(Qt::BackgroundRole).value<QColor>(),
                 day <= days ? CellColours::Fixed : CellColours::Marked);
        QVERIFY(grid.index(row, 0).data(GridModel::RaisedRole).toBool());
        QVERIFY(!grid.index(row, 4).data(GridModel::RaisedRole).toBool());
    }
    // A view hears of the rows whose shading changed.
    if (days < 31) {
        const bool shadingTold = std::any_of(changes.begin(), changes.end(), [](const auto &args) {
            return args.at(2).template value<QList<int>>().contains(Qt::BackgroundRole);
        });
        QVERIFY(shadingTold);
    }
}

void TestProtocolSheet::typedTextIsContent() {
    ProtocolSheet sheet;
    const SheetContent before = sheet.content();
    QSignalSpy changes(&sheet, &ProtocolSheet::changed);
    sheet.setTyping(5, GridModel::FirstDayRow + 2, QStringLiteral("4"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(sheet.content().rows[2][5], QStringLiteral("4"));
    // Not in the cell until the editor closes; gone with an editor closed
    // without it.
    QCOMPARE(sheet.grid().text(5, GridModel::FirstDayRow + 2), QString());
    sheet.endTyping();
    QCOMPARE(changes.size(), 2);
    QVERIFY(sheet.content() == before);
    // Typing in a result row is no content of the sheet's.
    sheet.setTyping(5, GridModel::SumRow, QStringLiteral("9"));
    QVERIFY(sheet.content() == before);
}

void TestProtocolSheet::contentComesBack() {
    ProtocolSheet first;
    first.setField(ProtocolHeader::Month, QStringLiteral("2"));
    first.setDaysInMonth(28);
    first.grid().setText(GridModel::RemarkColumn, GridModel::FirstDayRow + 27,
                         QStringLiteral("Slabý seeing"));
    first.grid().setText(3, GridModel::SumRow, QStringLiteral("99"));
    ProtocolSheet second;
    second.grid().setText(3, GridModel::FirstDayRow + 30, QStringLiteral("7"));
    second.setContent(first.content());
    QVERIFY(second.content() == first.content());
    QCOMPARE(second.daysInMonth(), 28);
    QCOMPARE(second.grid().text(0, GridModel::FirstDayRow + 28), QString());
    // The day the month lacks is emptied; the sums rows are not content.
    QCOMPARE(second.grid().text(3, GridModel::FirstDayRow + 30), QString());
    QCOMPARE(second.grid().text(3, GridModel::SumRow), QString());
}

// Each edit, of one cell or of many, is one step back and forth; an edit
// that changes nothing is none, and a new edit drops the steps taken back.
void TestProtocolSheet::cellEditsAreTakenBackStepByStep() {
    ProtocolSheet sheet;
    const int day1 = GridModel::FirstDayRow;
    QSignalSpy changes(&sheet, &ProtocolSheet::changed);
    sheet.editCells({{3, day1, QStringLiteral("5")}});
    sheet.editCells({{3, day1, QStringLiteral("6")}, {4, day1 + 1, QStringLiteral("7")}});
    sheet.editCells({{3, day1, QStringLiteral("6")}});
    QCOMPARE(changes.size(), 3);
    QVERIFY(sheet.undoCellEdit());
    QCOMPARE(sheet.grid().text(3, day1), QStringLiteral("5"));
    QCOMPARE(sheet.grid().text(4, day1 + 1), QString());
    QCOMPARE(sheet.cellsLastRestored(),
             (QList<CellEdit>{{3, day1, QStringLiteral("5")}, {4, day1 + 1, QString()}}));
    QVERIFY(sheet.redoCellEdit());
    QCOMPARE(sheet.grid().text(4, day1 + 1), QStringLiteral("7"));
    QVERIFY(!sheet.redoCellEdit());
    QVERIFY(sheet.undoCellEdit());
    QVERIFY(sheet.undoCellEdit());
    QCOMPARE(sheet.grid().text(3, day1), QString());
    QVERIFY(!sheet.undoCellEdit());
    QVERIFY(sheet.redoCellEdit());
    sheet.editCells({{5, day1, QStringLiteral("1")}});
    QVERIFY(!sheet.redoCellEdit());
    QCOMPARE(sheet.grid().text(3, day1), QStringLiteral("5"));
}

// What the program writes, and another protocol put on the sheet, are no
// steps: a step whose cells hold something else is never taken back.
void TestProtocolSheet::stepOverwritesNothingWrittenSince() {
    ProtocolSheet sheet;
    const int day2 = GridModel::FirstDayRow + 1;
    sheet.editCells({{3, day2, QStringLiteral("5")}});
    sheet.grid().setText(3, day2, QStringLiteral("8"));
    QVERIFY(!sheet.undoCellEdit());
    QCOMPARE(sheet.grid().text(3, day2), QStringLiteral("8"));

    sheet.editCells({{4, day2, QStringLiteral("1")}});
    ProtocolSheet other;
    other.grid().setText(4, day2, QStringLiteral("1"));
    sheet.setContent(other.content());
    QVERIFY(!sheet.undoCellEdit());
    QCOMPARE(sheet.grid().text(4, day2), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestProtocolSheet)
#include "tst_protocolsheet.moc"
