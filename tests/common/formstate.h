// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/controls.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// Everything the sheet shows: the header, every cell, the month length and
// the current cell.
inline QStringList sheetState(const TForm1 &form) {
    QStringList state;
    for (const QString &value : form.sheet().header().values)
        state << value;
    const GridModel &grid = control<StringGrid>(form, "StringGrid1")->cells();
    for (int row = 0; row < GridModel::RowCount; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            state << QStringLiteral("(%1,%2) %3").arg(column).arg(row).arg(grid.text(column, row));
    }
    state << QStringLiteral("days %1").arg(form.sheet().daysInMonth());
    state << QStringLiteral("current (%1,%2)")
                 .arg(control<StringGrid>(form, "StringGrid1")->currentColumn())
                 .arg(control<StringGrid>(form, "StringGrid1")->currentRow());
    return state;
}

// The colour a grid cell is painted in, taken just inside its bottom-right
// corner: away from the text and the edge.
inline QColor cellColour(const TForm1 &form, int column, int row) {
    const QImage image = control<StringGrid>(form, "StringGrid1")->viewport()->grab().toImage();
    const QRect r = control<StringGrid>(form, "StringGrid1")->cellRect(column, row);
    return image.pixelColor(r.right() - 3, r.bottom() - 1);
}
