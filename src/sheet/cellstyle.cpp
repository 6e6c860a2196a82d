// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/cellstyle.h"

#include "protocol/gridmodel.h"

CellStyle cellStyle(int column, int row, bool focused, int daysInMonth) {
    CellStyle style;
    const bool fixed = GridModel::isFixed(column, row);
    style.fill = fixed ? CellColours::Fixed : CellColours::Data;
    style.raised = fixed;
    if (!fixed && focused)
        style.fill = CellColours::Marked;
    // Days the month lacks are shaded in every column, the day number
    // included, and the current cell there looks like any other.
    if (row > daysInMonth + 1 && row <= GridModel::LastDayRow)
        style.fill = CellColours::Marked;
    return style;
}

CellText placeCellText(int column, const QRect &cell, int textWidth, int lineHeight) {
    const QRect room = cell.adjusted(CellTextInset, CellTextInset, -CellTextInset, -CellTextInset);
    const bool wide = textWidth > room.width();
    const Qt::Alignment alignment =
        wide && column == GridModel::RemarkColumn ? Qt::AlignLeft : Qt::AlignHCenter;
    return {room, alignment, !wide && lineHeight <= room.height()};
}
