// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/cellstyle.h"

#include "protocol/gridmodel.h"

CellStyle cellStyle(const QModelIndex &cell, bool focused) {
    CellStyle style;
    style.fill = cell.data(Qt::BackgroundRole).value<QColor>();
    style.raised = cell.data(GridModel::RaisedRole).toBool();
    // Only a cell that can be current is marked; in a day the month lacks it
    // looks like any other there.
    if (focused && (cell.flags() & Qt::ItemIsEditable))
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
