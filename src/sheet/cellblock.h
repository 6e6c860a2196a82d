// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/celledits.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <variant>

class GridModel;

// A block of cells as spreadsheets put it on the clipboard: rows of cells,
// the first row at the top, each row's cells from the left. Rows may differ
// in length.
using CellBlock = QList<QStringList>;

// The clipboard's text as a block: rows end at "\n" or "\r\n" (one line end
// after the last row is no row of its own), cells are separated by tabs. A
// cell that a spreadsheet quoted, because it holds a tab, a line end or
// starts with a quote, is read back without its quotes, "" standing for one
// quote; any other quote is the cell's own. An empty text is no block.
CellBlock parseCellBlock(const QString &text);

// Whether the block is more than one cell, or one cell of more than one
// line: what a cell's editor, which holds one line of one cell, cannot take.
bool isSeveralCells(const CellBlock &block);

// The block as the clipboard's text, the way spreadsheets write it: cells
// separated by tabs, every row ended by the line end, a cell quoted when
// parseCellBlock would not read it back whole otherwise.
QString cellBlockText(const CellBlock &block, const QString &lineEnd);

// The texts of the cells in the range (columns x rows) of the grid.
CellBlock gridBlock(const GridModel &grid, const QRect &range);

// What a paste of the block with its top-left cell at (column, row) writes
// into the grid: every cell inside the month's day rows and the grid's
// columns, each as typing would leave it. A block that does not fit, a
// place that takes no paste, or a cell whose text typing could not leave
// there, is refused whole with one message naming why (and the first such
// cell, by its day and column).
struct PastePlan {
    QList<CellEdit> edits;
    // The cells the block covers: columns x rows.
    QRect range;
};
std::variant<PastePlan, QString> planPaste(const GridModel &grid, int column, int row,
                                           const CellBlock &block);

// What clearing the range writes: an empty text into each of its cells in
// the day rows (those of days the month lacks too); the captions, the
// separator and the sums rows are left as they are.
QList<CellEdit> clearedCells(const QRect &range);
