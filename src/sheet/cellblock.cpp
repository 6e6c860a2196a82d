// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/cellblock.h"

#include "protocol/gridmodel.h"
#include "sheet/inputrules.h"

#include <algorithm>
#include <optional>

namespace {

// Where the quoted cell starting at `start` (a quote) ends, just after its
// closing quote, with its text; nothing when the quotes close nowhere or
// anything but a tab, a line end or the end follows the closing one.
std::optional<std::pair<qsizetype, QString>> quotedCell(const QString &text, qsizetype start) {
    QString cell;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text[i] != u'"') {
            cell += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            cell += u'"';
            ++i;
            continue;
        }
        const qsizetype after = i + 1;
        if (after == text.size() || text[after] == u'\t' || text[after] == u'\n' ||
            (text[after] == u'\r' && after + 1 < text.size() && text[after + 1] == u'\n'))
            return std::pair{after, cell};
        return std::nullopt;
    }
    return std::nullopt;
}

bool needsQuotes(const QString &cell) {
    return cell.startsWith(u'"') || cell.contains(u'\t') || cell.contains(u'\n') ||
           cell.contains(u'\r');
}

// A count with its noun in the form Czech gives it: 1 den, 2 až 4 dny,
// 5 dnů.
QString counted(int n, const char16_t *one, const char16_t *few, const char16_t *many) {
    const char16_t *noun = n == 1 ? one : n >= 2 && n <= 4 ? few : many;
    return QString::number(n) + u' ' + QString::fromUtf16(noun);
}

QString remains(int n) {
    return QString::fromUtf16(n >= 2 && n <= 4 ? u"zbývají" : u"zbývá");
}

QString refusedPlace(const GridModel &grid, int row) {
    if (row == GridModel::SumRow || row == GridModel::AverageRow)
        return QStringLiteral("Nelze vložit do řádku „%1“: jeho výsledky počítá program. "
                              "Vyberte buňku dne, od níž se má vkládat.")
            .arg(grid.text(0, row));
    if (row == GridModel::SeparatorRow)
        return QStringLiteral("Nelze vložit do dělicího řádku. Vyberte buňku dne, od níž se má "
                              "vkládat.");
    return QStringLiteral("Nelze vložit: měsíc má jen %1, vyberte buňku dne 1 až %2.")
        .arg(counted(grid.daysInMonth(), u"den", u"dny", u"dnů"))
        .arg(grid.daysInMonth());
}

} // namespace

CellBlock parseCellBlock(const QString &text) {
    CellBlock block;
    if (text.isEmpty())
        return block;
    QStringList row;
    qsizetype i = 0;
    while (true) {
        // One cell, from i.
        QString cell;
        bool quoted = false;
        if (i < text.size() && text[i] == u'"') {
            if (const auto whole = quotedCell(text, i)) {
                cell = whole->second;
                i = whole->first;
                quoted = true;
            }
        }
        if (!quoted) {
            qsizetype end = i;
            while (end < text.size() && text[end] != u'\t' && text[end] != u'\n')
                ++end;
            cell = text.mid(i, end - i);
            // A CR is part of the line end before an LF.
            if (end < text.size() && text[end] == u'\n' && cell.endsWith(u'\r'))
                cell.chop(1);
            i = end;
        }
        row.append(cell);
        if (i >= text.size()) {
            block.append(row);
            break;
        }
        if (text[i] == u'\r')
            ++i;
        if (text[i] == u'\t') {
            ++i;
            continue;
        }
        // A line end: the row is whole; after the last one nothing follows.
        ++i;
        block.append(row);
        row.clear();
        if (i >= text.size())
            break;
    }
    return block;
}

bool isSeveralCells(const CellBlock &block) {
    if (block.size() != 1 || block[0].size() != 1)
        return !block.isEmpty();
    const QString &cell = block[0][0];
    return cell.contains(u'\n') || cell.contains(u'\r');
}

QString cellBlockText(const CellBlock &block, const QString &lineEnd) {
    QString text;
    for (const QStringList &row : block) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += u'\t';
            const QString &cell = row[c];
            if (needsQuotes(cell))
                text += u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else
                text += cell;
        }
        text += lineEnd;
    }
    return text;
}

CellBlock gridBlock(const GridModel &grid, const QRect &range) {
    CellBlock block;
    for (int row = range.top(); row <= range.bottom(); ++row) {
        QStringList cells;
        for (int column = range.left(); column <= range.right(); ++column)
            cells.append(grid.text(column, row));
        block.append(cells);
    }
    return block;
}

std::variant<PastePlan, QString> planPaste(const GridModel &grid, int column, int row,
                                           const CellBlock &block) {
    if (block.isEmpty())
        return QStringLiteral("Schránka neobsahuje žádný text, který by šlo vložit.");
    const int lastRow = GridModel::FirstDayRow + grid.daysInMonth() - 1;
    if (row < GridModel::FirstDayRow || row > lastRow || column < 1 ||
        column >= GridModel::ColumnCount)
        return refusedPlace(grid, row);
    const int height = int(block.size());
    int width = 0;
    for (const QStringList &cells : block)
        width = std::max(width, int(cells.size()));
    const int day = row - GridModel::FirstDayRow + 1;
    const int daysLeft = lastRow - row + 1;
    if (height > daysLeft)
        return QStringLiteral("Nelze vložit: blok má %1, ale ode dne %2 do konce měsíce %3 jen "
                              "%4. Nic nebylo vloženo.")
            .arg(counted(height, u"řádek", u"řádky", u"řádků"))
            .arg(day)
            .arg(remains(daysLeft), counted(daysLeft, u"den", u"dny", u"dnů"));
    const int columnsLeft = GridModel::ColumnCount - column;
    if (width > columnsLeft)
        return QStringLiteral("Nelze vložit: blok má %1, ale od sloupce „%2“ do konce tabulky "
                              "%3 jen %4. Nic nebylo vloženo.")
            .arg(counted(width, u"sloupec", u"sloupce", u"sloupců"), ColumnCaptions[column])
            .arg(remains(columnsLeft), counted(columnsLeft, u"sloupec", u"sloupce", u"sloupců"));
    PastePlan plan;
    plan.range = QRect(column, row, width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < int(block[r].size()); ++c) {
            const QString &text = block[r][c];
            if (const std::optional<QString> why = inputrules::cellTextRefusal(column + c, text))
                return QStringLiteral("Nelze vložit: den %1, sloupec „%2“: %3. Nic nebylo "
                                      "vloženo.")
                    .arg(day + r)
                    .arg(ColumnCaptions[column + c], *why);
            plan.edits.append({column + c, row + r, text});
        }
    }
    return plan;
}

QList<CellEdit> clearedCells(const QRect &range) {
    QList<CellEdit> edits;
    for (int row = std::max(range.top(), GridModel::FirstDayRow);
         row <= std::min(range.bottom(), GridModel::LastDayRow); ++row)
        for (int column = std::max(range.left(), 1); column <= range.right(); ++column)
            edits.append({column, row, QString()});
    return edits;
}
