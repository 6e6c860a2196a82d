// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/stringgrid.h"

class Dialogs;
class ProtocolSheet;

// The grid's selected block and the clipboard: copied, cut, pasted and
// cleared as a spreadsheet does it, each edit one step that Ctrl+Z takes
// back. The cells change through the sheet, so the draft follows as it does
// for typing; a paste refused is told through the dialogs, and nothing
// changes then.
class GridClipboard {
public:
    GridClipboard(StringGrid &grid, ProtocolSheet &sheet, Dialogs &dialogs)
        : m_grid(grid), m_sheet(sheet), m_dialogs(dialogs) {}

    // Ctrl+C, Ctrl+X, Ctrl+V, Delete, Ctrl+Z or the redo key, pressed on the
    // grid while no cell is edited (a block pasted into an open editor too).
    void take(StringGrid::BlockKey key);

private:
    // The selected block onto the clipboard as tab-separated rows.
    void copy();
    // The clipboard's block into the grid from the selected block's top-left
    // cell, whole or, with a message saying why, not at all; an open editor
    // is closed first, its text in its cell.
    void paste();
    // The day cells of the selected block emptied, as one step.
    void clear();
    // The last cell edit taken back, or done again: its cells selected.
    void undo(bool redo);

    StringGrid &m_grid;
    ProtocolSheet &m_sheet;
    Dialogs &m_dialogs;
};
