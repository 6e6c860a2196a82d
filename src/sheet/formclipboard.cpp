// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's block of cells and the clipboard: copied, cut, pasted and
// cleared as a spreadsheet does it, each edit one step that Ctrl+Z takes
// back. The cells change through the sheet, so the draft follows as it does
// for typing.
#include "platform/guard.h"
#include "sheet/cellblock.h"
#include "sheet/prazd.h"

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

void TForm1::StringGrid1BlockKey(StringGrid::BlockKey key) {
    runGuarded(*m_dialogs, [this, key] {
        switch (key) {
        case StringGrid::BlockKey::Copy:
            copyBlock();
            break;
        case StringGrid::BlockKey::Cut:
            copyBlock();
            clearBlock();
            break;
        case StringGrid::BlockKey::Paste:
            pasteBlock();
            break;
        case StringGrid::BlockKey::Clear:
            clearBlock();
            break;
        case StringGrid::BlockKey::Undo:
            undoCellEdit(false);
            break;
        case StringGrid::BlockKey::Redo:
            undoCellEdit(true);
            break;
        }
    });
}

void TForm1::copyBlock() {
    const CellBlock block = gridBlock(m_sheet.grid(), StringGrid1->selectedBlock());
    QGuiApplication::clipboard()->setText(cellBlockText(block, clipboardLineEnd()));
}

void TForm1::pasteBlock() {
    // A block pasted into an open editor: what was typed goes into its cell
    // first, as Return would put it there.
    StringGrid1->commitOpenEditor();
    const QRect at = StringGrid1->selectedBlock();
    const CellBlock block = parseCellBlock(QGuiApplication::clipboard()->text());
    const std::variant<PastePlan, QString> plan =
        planPaste(m_sheet.grid(), at.left(), at.top(), block);
    if (const auto *refusal = std::get_if<QString>(&plan)) {
        m_dialogs->message(*refusal);
        return;
    }
    const PastePlan &paste = std::get<PastePlan>(plan);
    m_sheet.editCells(paste.edits);
    StringGrid1->selectBlock(paste.range);
}

void TForm1::clearBlock() {
    m_sheet.editCells(clearedCells(StringGrid1->selectedBlock()));
}

void TForm1::undoCellEdit(bool redo) {
    if (redo ? m_sheet.redoCellEdit() : m_sheet.undoCellEdit())
        StringGrid1->selectBlock(boundsOf(m_sheet.cellsLastRestored()));
}
