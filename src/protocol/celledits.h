// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUndoStack>

class GridModel;

// One cell's new text in an edit of the user's.
struct CellEdit {
    int column;
    int row;
    QString text;
    friend bool operator==(const CellEdit &, const CellEdit &) = default;
};

// The user's edits of the grid's cells, each of one or many cells (a typed
// cell, a pasted block, a cleared range), kept so that they can be taken back
// and done again one by one. Only the user's edits go through it: what the
// program writes (the sums, a protocol reopened, a draft put back) is no
// step, and a protocol put on the sheet forgets the steps of the one before.
class CellEditHistory {
public:
    explicit CellEditHistory(GridModel &grid) : m_grid(grid) {}

    // Writes the texts as one step; cells that already hold their text are
    // left out, and an edit that changes nothing is no step.
    void apply(const QList<CellEdit> &edits);
    // Takes the last step back (or does the last one taken back again);
    // false when there is none, or when its cells no longer hold what the
    // step left in them, and the steps are forgotten then.
    bool undo();
    bool redo();
    void forget() { m_steps.clear(); }

    // The cells the last step taken back or done again wrote, for the view
    // to show them.
    const QList<CellEdit> &lastWritten() const { return m_lastWritten; }

private:
    friend class CellEditStep;
    GridModel &m_grid;
    QUndoStack m_steps;
    QList<CellEdit> m_lastWritten;
};
