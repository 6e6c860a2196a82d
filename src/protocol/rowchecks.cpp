// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/rowchecks.h"

#include "protocol/gridmodel.h"

#include <QStringList>

namespace {

constexpr int G = GridModel::GColumn;
constexpr int F = GridModel::FColumn;
constexpr int R = GridModel::RColumn;
constexpr int Gc = GridModel::GcColumn;
constexpr int Fc = GridModel::FcColumn;
constexpr int Rc = GridModel::RcColumn;
constexpr int North = GridModel::RNorthColumn;
constexpr int South = GridModel::RSouthColumn;
static_assert(G == FirstCheckedColumn && South == LastCheckedColumn);

const QString &caption(int column) {
    return ColumnCaptions[std::size_t(column)];
}

// The column a rule computes; the hemispheres mark both halves.
int markedColumn(RowRule rule) {
    switch (rule) {
    case RowRule::RelativeNumber:
        return R;
    case RowRule::CentralRelativeNumber:
        return Rc;
    case RowRule::CentralGroups:
        return Gc;
    case RowRule::CentralSpots:
        return Fc;
    case RowRule::SpotsOfGroups:
    case RowRule::SpotsWithoutGroups:
        return F;
    case RowRule::Hemispheres:
        return North;
    }
    return -1;
}

// The relative number of groups and spots, each group counting as ten
// spots; wider than the cells, so that no values of theirs overflow it.
std::int64_t relativeNumber(int groups, int spots) {
    return 10 * std::int64_t(groups) + spots;
}

} // namespace

DayFindings checkDay(const DayNumbers &numbers) {
    const auto at = [&numbers](int column) { return numbers[std::size_t(column - G)]; };
    const std::optional<int> g = at(G), f = at(F), r = at(R), gc = at(Gc), fc = at(Fc), rc = at(Rc),
                             north = at(North), south = at(South);
    DayFindings findings;
    if (g && f && r && *r != relativeNumber(*g, *f))
        findings.add({RowRule::RelativeNumber, relativeNumber(*g, *f)});
    if (gc && fc && rc && *rc != relativeNumber(*gc, *fc))
        findings.add({RowRule::CentralRelativeNumber, relativeNumber(*gc, *fc)});
    if (g && gc && *gc > *g)
        findings.add({RowRule::CentralGroups, *g});
    if (f && fc && *fc > *f)
        findings.add({RowRule::CentralSpots, *f});
    // Every group has a spot at least, and spots make a group.
    if (g && f && *g != 0 && *f < *g)
        findings.add({RowRule::SpotsOfGroups, *g});
    if (g && f && *g == 0 && *f != 0)
        findings.add({RowRule::SpotsWithoutGroups, 0});
    if (r && north && south && std::int64_t(*north) + *south != *r)
        findings.add({RowRule::Hemispheres, *r});
    return findings;
}

bool marksColumn(const RowFinding &finding, int column) {
    if (finding.rule == RowRule::Hemispheres)
        return column == North || column == South;
    return column == markedColumn(finding.rule);
}

QString findingText(const RowFinding &finding) {
    const QString expected = QString::number(finding.expected);
    switch (finding.rule) {
    case RowRule::RelativeNumber:
        return QStringLiteral("%1 má být 10·%2 + %3 = %4")
            .arg(caption(R), caption(G), caption(F), expected);
    case RowRule::CentralRelativeNumber:
        return QStringLiteral("%1 má být 10·%2 + %3 = %4")
            .arg(caption(Rc), caption(Gc), caption(Fc), expected);
    case RowRule::CentralGroups:
        return QStringLiteral("%1 nemá být větší než %2 (%3)")
            .arg(caption(Gc), caption(G), expected);
    case RowRule::CentralSpots:
        return QStringLiteral("%1 nemá být větší než %2 (%3)")
            .arg(caption(Fc), caption(F), expected);
    case RowRule::SpotsOfGroups:
        return QStringLiteral("%1 nemá být menší než %2 (%3)")
            .arg(caption(F), caption(G), expected);
    case RowRule::SpotsWithoutGroups:
        return QStringLiteral("%1 má být 0, když %2 = 0").arg(caption(F), caption(G));
    case RowRule::Hemispheres:
        return QStringLiteral("%1 + %2 má být %3 = %4")
            .arg(caption(North), caption(South), caption(R), expected);
    }
    return {};
}

QString rowRulesText() {
    return QStringLiteral("%1 = 10·%2 + %3, %4 = 10·%5 + %6, %5 ≤ %2, %6 ≤ %3, %3 ≥ %2 (%3 = 0, "
                          "když %2 = 0), %7 + %8 = %1")
        .arg(caption(R), caption(G), caption(F), caption(Rc), caption(Gc), caption(Fc),
             caption(North), caption(South));
}

QString columnWarning(const DayFindings &findings, int column) {
    QStringList lines;
    for (const RowFinding &finding : findings) {
        if (marksColumn(finding, column))
            lines << findingText(finding);
    }
    return lines.join(u'\n');
}
