// SPDX-License-Identifier: GPL-3.0-or-later
// The relations a day's numbers keep, on the grid's texts and on a file's
// raw fields alike.
#include "protocol/gridmodel.h"
#include "protocol/rowchecks.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QTest>

#include <map>

namespace {

// A day's cells by grid column; the others are empty.
using Day = std::map<int, QString>;

DayFindings findingsOf(const Day &day) {
    return dayFindings([&day](int column) {
        const auto found = day.find(column);
        return found == day.end() ? QString() : found->second;
    });
}

// The same cells as a file's raw fields hold them.
DayFindings rawFindingsOf(const Day &day) {
    std::map<int, QByteArray> raw;
    for (const auto &[column, text] : day)
        raw[column] = text.toLatin1();
    return dayFindings([&raw](int column) {
        const auto found = raw.find(column);
        return found == raw.end() ? QLatin1StringView() : QLatin1StringView(found->second);
    });
}

// Each finding as "<marked columns>: <text>".
QStringList described(const DayFindings &findings) {
    QStringList out;
    for (const RowFinding &finding : findings) {
        QStringList columns;
        for (int c = 0; c < GridModel::ColumnCount; ++c) {
            if (marksColumn(finding, c))
                columns << ColumnCaptions[std::size_t(c)];
        }
        out << columns.join(u'+') + QStringLiteral(": ") + findingText(finding);
    }
    return out;
}

constexpr int G = GridModel::GColumn, F = GridModel::FColumn, R = GridModel::RColumn,
              Gc = GridModel::GcColumn, Fc = GridModel::FcColumn, Rc = GridModel::RcColumn,
              North = GridModel::RNorthColumn, South = GridModel::RSouthColumn;

} // namespace

Q_DECLARE_METATYPE(Day)

class TestRowChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void severalFindingsOnOneCellOnePerLine();
    void impossibleDaysCountsRowsNotFindings();
    void rulesText();
};

void TestRowChecks::rules_data() {
    QTest::addColumn<Day>("day");
    QTest::addColumn<QStringList>("findings");
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QTest::newRow("a possible day") << Day{{G, "3"},  {F, "14"},  {R, "44"},     {Gc, "1"},
                                           {Fc, "2"}, {Rc, "12"}, {North, "30"}, {South, "14"}}
                                    << QStringList{};
    QTest::newRow("an empty day") << Day{} << QStringList{};
    QTest::newRow("r") << Day{{G, "3"}, {F, "14"}, {R, "45"}}
                       << QStringList{s("r: r má být 10·g + f = 44")};
    QTest::newRow("rc") << Day{{Gc, "2"}, {Fc, "5"}, {Rc, "52"}}
                        << QStringList{s("rc: rc má být 10·gc + fc = 25")};
    QTest::newRow("gc above g") << Day{{G, "2"}, {Gc, "3"}}
                                << QStringList{s("gc: gc nemá být větší než g (2)")};
    QTest::newRow("gc equal to g") << Day{{G, "2"}, {Gc, "2"}} << QStringList{};
    QTest::newRow("fc above f") << Day{{F, "4"}, {Fc, "6"}}
                                << QStringList{s("fc: fc nemá být větší než f (4)")};
    QTest::newRow("f below g") << Day{{G, "3"}, {F, "2"}}
                               << QStringList{s("f: f nemá být menší než g (3)")};
    QTest::newRow("one spot a group") << Day{{G, "3"}, {F, "3"}} << QStringList{};
    QTest::newRow("spots without groups")
        << Day{{G, "0"}, {F, "5"}} << QStringList{s("f: f má být 0, když g = 0")};
    QTest::newRow("no groups, no spots") << Day{{G, "0"}, {F, "0"}, {R, "0"}} << QStringList{};
    QTest::newRow("hemispheres") << Day{{R, "44"}, {North, "30"}, {South, "10"}}
                                 << QStringList{s("r Nor.+r Sou.: r Nor. + r Sou. má být r = 44")};
    QTest::newRow("one hemisphere empty") << Day{{R, "44"}, {North, "30"}} << QStringList{};
    // Every rule the day breaks, in one order.
    QTest::newRow("all at once") << Day{{G, "3"},  {F, "2"},  {R, "45"},     {Gc, "4"},
                                        {Fc, "3"}, {Rc, "1"}, {North, "40"}, {South, "1"}}
                                 << QStringList{s("r: r má být 10·g + f = 32"),
                                                s("rc: rc má být 10·gc + fc = 43"),
                                                s("gc: gc nemá být větší než g (3)"),
                                                s("fc: fc nemá být větší než f (2)"),
                                                s("f: f nemá být menší než g (3)"),
                                                s("r Nor.+r Sou.: r Nor. + r Sou. má být r = 45")};
    // What the grid's filter lets through but is no whole number, and an
    // empty cell, leave a rule unchecked; what textToInt takes is checked.
    QTest::newRow("f with a full stop") << Day{{G, "3"}, {F, "1.4"}, {R, "45"}} << QStringList{};
    QTest::newRow("g empty") << Day{{F, "14"}, {R, "45"}} << QStringList{};
    QTest::newRow("r only a full stop") << Day{{G, "3"}, {F, "14"}, {R, "."}} << QStringList{};
    QTest::newRow("hexadecimal and blanks")
        << Day{{G, "$3"}, {F, " 0xE"}, {R, "+45"}} << QStringList{s("r: r má být 10·g + f = 44")};
    QTest::newRow("negative") << Day{{G, "-1"}, {F, "4"}, {R, "-6"}} << QStringList{};
    QTest::newRow("beyond 32 bits")
        << Day{{G, "3"}, {F, "14"}, {R, "99999999999"}} << QStringList{};
    // The expected value does not overflow where the cells are large.
    QTest::newRow("largest values") << Day{{G, "2147483647"}, {F, "2147483647"}, {R, "2147483647"}}
                                    << QStringList{s("r: r má být 10·g + f = 23622320117")};
    QTest::newRow("halves beyond 32 bits together")
        << Day{{R, "-2"}, {North, "2147483647"}, {South, "2147483647"}}
        << QStringList{s("r Nor.+r Sou.: r Nor. + r Sou. má být r = -2")};
}

void TestRowChecks::rules() {
    QFETCH(Day, day);
    QFETCH(QStringList, findings);
    QCOMPARE(described(findingsOf(day)), findings);
    // A file's raw bytes give the very same findings.
    QVERIFY(rawFindingsOf(day) == findingsOf(day));
}

// The tooltip of a cell: the texts of the findings that mark it, one a
// line; nothing for a cell none marks.
void TestRowChecks::severalFindingsOnOneCellOnePerLine() {
    DayFindings findings;
    for (const RowFinding &finding :
         {RowFinding{RowRule::SpotsOfGroups, 3}, RowFinding{RowRule::CentralSpots, 2},
          RowFinding{RowRule::SpotsWithoutGroups, 0}, RowFinding{RowRule::Hemispheres, 44}})
        findings.add(finding);
    QCOMPARE(columnWarning(findings, F),
             QString::fromUtf8("f nemá být menší než g (3)\nf má být 0, když g = 0"));
    QCOMPARE(columnWarning(findings, Fc), QString::fromUtf8("fc nemá být větší než f (2)"));
    QCOMPARE(columnWarning(findings, North), columnWarning(findings, South));
    QCOMPARE(columnWarning(findings, R), QString());
    QCOMPARE(columnWarning(findings, 16), QString());
    QCOMPARE(columnWarning({}, F), QString());
}

// Days with any finding, over all 31 rows; a day breaking two rules is one
// day.
void TestRowChecks::impossibleDaysCountsRowsNotFindings() {
    std::map<int, Day> month{
        {1, Day{{G, "3"}, {F, "14"}, {R, "44"}}},
        {2, Day{{G, "3"}, {F, "2"}, {R, "45"}}},
        {17, Day{{G, "0"}, {F, "5"}}},
        {31, Day{{R, "44"}, {North, "30"}, {South, "10"}}},
    };
    const auto cell = [&month](int column, int day) {
        const Day &cells = month[day];
        const auto found = cells.find(column);
        return found == cells.end() ? QString() : found->second;
    };
    QCOMPARE(impossibleDays(cell), 3);
    month[2][R] = QStringLiteral("32");
    month[2][F] = QStringLiteral("3");
    QCOMPARE(impossibleDays(cell), 3);
    month[2][R] = QStringLiteral("33");
    QCOMPARE(impossibleDays(cell), 2);
    month.clear();
    QCOMPARE(impossibleDays(cell), 0);
}

void TestRowChecks::rulesText() {
    QCOMPARE(rowRulesText(), QString::fromUtf8("r = 10·g + f, rc = 10·gc + fc, gc ≤ g, fc ≤ f, f ≥ "
                                               "g (f = 0, když g = 0), r Nor. + r Sou. = r"));
}

QTEST_GUILESS_MAIN(TestRowChecks)
#include "tst_rowchecks.moc"
