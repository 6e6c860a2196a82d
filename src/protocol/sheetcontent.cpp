// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/sheetcontent.h"

// Copies the user's part of a sheet out of the grid and back.
SheetContent sheetContent(const ProtocolHeader &header, int daysInMonth, const GridModel &grid) {
    SheetContent content;
    content.header = header;
    content.daysInMonth = daysInMonth;
    for (int r = 0; r < SheetContent::RowCount; ++r) {
        for (int c = 0; c < SheetContent::ColumnCount; ++c)
            content.rows[r][c] = grid.text(c, SheetContent::FirstRow + r);
    }
    return content;
}
