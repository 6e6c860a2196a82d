// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/gridclipboard.h"

#include "platform/dialogs.h"
#include "protocol/protocolsheet.h"
#include "sheet/cellblock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <variant>

namespace {

// The line end spreadsheets of the desktop write; they read either.
QString clipboardLineEnd() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QRect boundsOf(const QList<CellEdit> &cells) {
    QRect bounds;
    for (const CellEdit &cell : cells)
        bounds |= QRect(cell.column, cell.row, 1, 1);
    return bounds;
}

} // namespace

void GridClipboard::take(StringGrid::BlockKey key) {
    switch (key) {
    case StringGrid::BlockKey::Copy:
        copy();
        break;
    case StringGrid::BlockKey::Cut:
        copy();
        clear();
        break;
    case StringGrid::BlockKey::Paste:
        paste();
        break;
    case StringGrid::BlockKey::Clear:
        clear();
        break;
    case StringGrid::BlockKey::Undo:
        undo(false);
        break;
    case StringGrid::BlockKey::Redo:
        undo(true);
        break;
    }
}

void GridClipboard::copy() {
    const CellBlock block = gridBlock(m_sheet.grid(), m_grid.selectedBlock());
    QGuiApplication::clipboard()->setText(cellBlockText(block, clipboardLineEnd()));
}

void GridClipboard::paste() {
    // A block pasted into an open editor: what was typed goes into its cell
    // first, as Return would put it there.
    m_grid.commitOpenEditor();
    const QRect at = m_grid.selectedBlock();
    const CellBlock block = parseCellBlock(QGuiApplication::clipboard()->text());
    const std::variant<PastePlan, QString> plan =
        planPaste(m_sheet.grid(), at.left(), at.top(), block);
    if (const auto *refusal = std::get_if<QString>(&plan)) {
        m_dialogs.message(*refusal);
        return;
    }
    const PastePlan &paste = std::get<PastePlan>(plan);
    m_sheet.editCells(paste.edits);
    m_grid.selectBlock(paste.range);
}

void GridClipboard::clear() {
    m_sheet.editCells(clearedCells(m_grid.selectedBlock()));
}

void GridClipboard::undo(bool redo) {
    if (redo ? m_sheet.redoCellEdit() : m_sheet.undoCellEdit())
        m_grid.selectBlock(boundsOf(m_sheet.cellsLastRestored()));
}
