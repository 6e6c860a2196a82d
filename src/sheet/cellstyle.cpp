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
