#pragma once

#include <QColor>

// How one grid cell is painted: the fill, and whether it carries the raised
// edge of a caption cell. Text is always centred near the top of the cell.
struct CellStyle {
    QColor fill;
    bool raised = false;
};

namespace CellColours {
inline const QColor Fixed{192, 192, 192};
inline const QColor Data{255, 255, 255};
// The current cell while the grid has the focus, and every cell of a day the
// month does not have.
inline const QColor Marked{220, 200, 200};
} // namespace CellColours

// focused: the cell is the current one and the grid has the keyboard focus.
// A selected block alone does not change the colour.
CellStyle cellStyle(int column, int row, bool focused, int daysInMonth);
