// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

class QModelIndex;

// How one grid cell is painted: the fill, and whether it carries the raised
// edge of a caption cell. Where its text goes is placeCellText's.
struct CellStyle {
    QColor fill;
    bool raised = false;
};

// The cell's style as its model answers it (GridModel's background and raised
// roles), with the current cell of a focused grid marked (focused). A
// selected block alone does not change the colour.
CellStyle cellStyle(const QModelIndex &cell, bool focused);

// A cell's text is drawn inside the cell shrunk by this much on every side.
constexpr int CellTextInset = 2;

// Where a cell's text is drawn, from the top of its room.
struct CellText {
    QRect room;
    Qt::Alignment alignment;
    // The whole text shows: it is no wider than the room and the font's line
    // no higher. A text that does not is offered whole as the cell's tooltip.
    bool whole;
};

// The text of a cell (its rectangle without the grid lines) that is
// textWidth pixels wide in a font whose line is lineHeight pixels high. It is
// centred in its room when it fits; a remark wider than its cell shows its
// start, so that it can be read up to the cell's edge.
CellText placeCellText(int column, const QRect &cell, int textWidth, int lineHeight);
