// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/celledits.h"

#include "protocol/gridmodel.h"

#include <QUndoCommand>

#include <algorithm>

// A step holds every cell's text before and after; it writes either side
// only while the cells hold the other, so that a step never overwrites what
// reached the cells some other way.
class CellEditStep : public QUndoCommand {
public:
    CellEditStep(CellEditHistory &history, QList<CellEdit> before, QList<CellEdit> after)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_done = write(m_after, m_before); }
    void redo() override { m_done = write(m_before, m_after); }
    bool done() const { return m_done; }

private:
    bool write(const QList<CellEdit> &from, const QList<CellEdit> &to) {
        GridModel &grid = m_history.m_grid;
        const bool holds = std::all_of(from.begin(), from.end(), [&](const CellEdit &e) {
            return grid.text(e.column, e.row) == e.text;
        });
        if (!holds)
            return false;
        for (const CellEdit &e : to)
            grid.setText(e.column, e.row, e.text);
        m_history.m_lastWritten = to;
        return true;
    }

    CellEditHistory &m_history;
    QList<CellEdit> m_before;
    QList<CellEdit> m_after;
    bool m_done = true;
};

void CellEditHistory::apply(const QList<CellEdit> &edits) {
    QList<CellEdit> before;
    QList<CellEdit> after;
    for (const CellEdit &e : edits) {
        const QString &old = m_grid.text(e.column, e.row);
        if (old == e.text)
            continue;
        before.append({e.column, e.row, old});
        after.append(e);
    }
    if (after.isEmpty())
        return;
    // Pushing does the step.
    m_steps.push(new CellEditStep(*this, std::move(before), std::move(after)));
}

bool CellEditHistory::undo() {
    if (!m_steps.canUndo())
        return false;
    m_steps.undo();
    const auto *step = static_cast<const CellEditStep *>(m_steps.command(m_steps.index()));
    if (step->done())
        return true;
    forget();
    return false;
}

bool CellEditHistory::redo() {
    if (!m_steps.canRedo())
        return false;
    const auto *step = static_cast<const CellEditStep *>(m_steps.command(m_steps.index()));
    m_steps.redo();
    if (step->done())
        return true;
    forget();
    return false;
}
