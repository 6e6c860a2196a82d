// SPDX-License-Identifier: GPL-3.0-or-later
// The form's side of its sheet session: what the sheet holds, a draft put
// back on it, a window for a further draft, and the question before a sheet
// with unsaved changes is closed or replaced.
#include "platform/guard.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/draft.h"

#include <optional>
#include <utility>

SheetContent TForm1::currentContent() const {
    SheetContent content = sheetContent(header(), m_daysInMonth, StringGrid1->cells());
    const int r = StringGrid1->currentRow() - SheetContent::FirstRow;
    const int c = StringGrid1->currentColumn();
    if (const std::optional<QString> typed = StringGrid1->openEditorText();
        typed && r >= 0 && r < SheetContent::RowCount && c >= 0 && c < SheetContent::ColumnCount)
        content.rows[r][c] = *typed;
    return content;
}

void TForm1::showDraftSheet(const SheetContent &sheet) {
    runGuarded(*m_dialogs, [&] {
        loadSheetRows(StringGrid1->cells(), sheet);
        setHeader(sheet.header);
        m_daysInMonth = sheet.daysInMonth;
        StringGrid1->viewport()->update();
        StringGrid1->setCurrentCellQuietly(1, GridModel::SumRow);
        sumNow();
    });
}

void TForm1::openFurtherDraft(int further, std::unique_ptr<DraftStore> place, const Draft &draft) {
    auto *window = new TForm1(m_ownDialogs ? nullptr : m_dialogs);
    window->m_cascade = m_cascade + CascadeStep * further;
    window->placeOnScreen();
    window->startOnScreen();
    window->m_session->takeOverDraft(std::move(place), draft);
}

bool TForm1::unsavedChangesSettled(const QString &question) {
    // What is typed into an open cell counts as typed.
    StringGrid1->commitOpenEditor();
    if (!hasUnsavedChanges())
        return true;
    switch (m_dialogs->questionWithCancel(question)) {
    case Dialogs::Choice::Yes:
        return saveProtocol();
    case Dialogs::Choice::No:
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}
