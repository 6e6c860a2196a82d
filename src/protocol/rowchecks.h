// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textint.h"
#include "protocol/monthtotals.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

// The relations a day's numbers keep by their very meaning, so that a typo
// such as g 3, f 14, r 45 shows while it is typed and in the archive's
// overview. A rule is checked only where every cell it reads holds a whole
// number (as tryTextToInt takes it); an empty cell or any other text leaves it
// unchecked. Nothing is refused or changed: a finding is a hint to the
// observer, the cells keep their texts for the file, "Suma" and the page.
//
// The one owner of the rules: the grid's marks (GridModel) and the overview's
// count of impossible days read the same findings, on the grid's texts or on
// a file's raw fields alike.

enum class RowRule {
    RelativeNumber,        // r = 10·g + f, marks r
    CentralRelativeNumber, // rc = 10·gc + fc, marks rc
    CentralGroups,         // gc ≤ g, marks gc
    CentralSpots,          // fc ≤ f, marks fc
    SpotsOfGroups,         // f ≥ g while g > 0, marks f
    SpotsWithoutGroups,    // f = 0 while g = 0, marks f
    Hemispheres,           // r Nor. + r Sou. = r, marks both halves
};

inline constexpr int RowRuleCount = 7;

struct RowFinding {
    RowRule rule = RowRule::RelativeNumber;
    // The value the rule expects: the computed r or rc, the bound (g, f) or
    // 0, the r the halves should make.
    std::int64_t expected = 0;

    friend bool operator==(const RowFinding &, const RowFinding &) = default;
};

// The rules one day breaks, each at most once, in the order of RowRule. Held
// in place: the grid keeps one for each day, and the overview makes 31 for
// each file it reads.
class DayFindings {
public:
    void add(const RowFinding &finding) { m_findings[std::size_t(m_count++)] = finding; }
    const RowFinding *begin() const { return m_findings.data(); }
    const RowFinding *end() const { return m_findings.data() + m_count; }
    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }
    friend bool operator==(const DayFindings &a, const DayFindings &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<RowFinding, RowRuleCount> m_findings{};
    int m_count = 0;
};

// The grid columns the rules read: "g" (3) to "r Sou." (11).
inline constexpr int FirstCheckedColumn = 3;
inline constexpr int LastCheckedColumn = 11;
inline constexpr int CheckedColumnCount = LastCheckedColumn - FirstCheckedColumn + 1;

// The whole numbers of a day's cells in columns FirstCheckedColumn + i;
// nothing where a cell holds none.
using DayNumbers = std::array<std::optional<int>, CheckedColumnCount>;

// The rules the day breaks.
DayFindings checkDay(const DayNumbers &numbers);

// Whether the finding marks the grid column: the cell its rule computes.
bool marksColumn(const RowFinding &finding, int column);

// The finding in Czech, the rule with the expected value, the columns named
// by their captions: "r má být 10·g + f = 44".
QString findingText(const RowFinding &finding);

// All the rules in one line, for a caption that names them:
// "r = 10·g + f, rc = 10·gc + fc, …".
QString rowRulesText();

// The texts of the findings that mark the column, one per line; empty when
// none does.
QString columnWarning(const DayFindings &findings, int column);

// The findings of a day whose cell of grid column c is cellText(c): a text
// that tryTextToInt takes (QString, or a file's raw field as
// QLatin1StringView).
template <typename CellText> DayFindings dayFindings(const CellText &cellText) {
    DayNumbers numbers;
    for (int i = 0; i < CheckedColumnCount; ++i) {
        int value = 0;
        if (tryTextToInt(cellText(FirstCheckedColumn + i), value))
            numbers[i] = value;
    }
    return checkDay(numbers);
}

// How many of the 31 day rows (the shaded ones too, as the grid marks them)
// break a rule, cellText(c, d) being the cell of column c on day d.
template <typename CellText> int impossibleDays(const CellText &cellText) {
    int days = 0;
    for (int day = 1; day <= DayRowCount; ++day) {
        if (!dayFindings([&cellText, day](int column) { return cellText(column, day); }).empty())
            ++days;
    }
    return days;
}
