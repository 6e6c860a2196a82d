#pragma once

#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The entries of a directory, hidden ones included, by name.
inline QStringList entries(const QString &directory) {
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Everything the sheet shows: the header, every cell, the month length and
// the current cell.
inline QStringList sheetState(const TForm1 &form) {
    QStringList state;
    for (const QString &value : form.header().values)
        state << value;
    const GridModel &grid = form.StringGrid1->cells();
    for (int row = 0; row < GridModel::RowCount; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            state << QStringLiteral("(%1,%2) %3").arg(column).arg(row).arg(grid.text(column, row));
    }
    state << QStringLiteral("days %1").arg(form.DaysInMonth);
    state << QStringLiteral("current (%1,%2)")
                 .arg(form.StringGrid1->currentColumn())
                 .arg(form.StringGrid1->currentRow());
    return state;
}
