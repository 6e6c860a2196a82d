// SPDX-License-Identifier: GPL-3.0-or-later
// The form's side of its sheet: the controls bound to it, a sheet put back
// on it, a window for a further draft, and the question before a sheet with
// unsaved changes is closed or replaced; the saves that were cut off.
#include "platform/guard.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/unfinishedsaves.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>
#include <utility>

void TForm1::bindToSheet() {
    const auto controls = headerControls();
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        const auto field = static_cast<ProtocolHeader::Field>(f);
        const auto write = [this, field](const QString &text) { m_sheet.setField(field, text); };
        if (auto *combo = qobject_cast<QComboBox *>(controls[f])) {
            combo->setEditText(m_sheet.field(field));
            connect(combo, &QComboBox::editTextChanged, this, write);
        } else {
            auto *edit = static_cast<QLineEdit *>(controls[f]);
            edit->setText(m_sheet.field(field));
            connect(edit, &QLineEdit::textChanged, this, write);
        }
    }
    // A value the program sets shows in its control; setting the text a
    // control already holds would move its caret.
    connect(&m_sheet, &ProtocolSheet::fieldChanged, this, [this](ProtocolHeader::Field field) {
        QWidget *control = headerControls()[field];
        const QString &text = m_sheet.field(field);
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            if (combo->currentText() != text)
                combo->setEditText(text);
        } else if (auto *edit = static_cast<QLineEdit *>(control); edit->text() != text) {
            edit->setText(text);
        }
    });
    // What is typed into a cell is the user's before the cell holds it.
    connect(StringGrid1, &StringGrid::editorEdited, this, [this] {
        if (const std::optional<QString> typed = StringGrid1->openEditorText())
            m_sheet.setTyping(StringGrid1->currentColumn(), StringGrid1->currentRow(), *typed);
    });
    connect(StringGrid1, &StringGrid::cellTyped, this,
            [this](int column, int row, const QString &text) {
                m_sheet.editCells({{column, row, text}});
            });
    connect(StringGrid1, &StringGrid::editingEnded, this, [this] { m_sheet.endTyping(); });
}

void TForm1::showLoadedSheet() {
    runGuarded(*m_dialogs, [this] {
        StringGrid1->setCurrentCellQuietly(1, GridModel::SumRow);
        sumNow();
    });
}

void TForm1::openDraftWindow(int further, TakenDraft taken) {
    auto *window = new TForm1(m_protocolFolder, m_ownDialogs ? nullptr : m_dialogs);
    window->m_cascade = m_cascade + CascadeStep * further;
    window->placeOnScreen();
    window->startOnScreen();
    window->m_session->takeOverDraft(std::move(taken.place));
    window->m_sheet.setContent(taken.draft.sheet);
    window->showLoadedSheet();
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

void TForm1::offerUnfinishedSaves() {
    const std::vector<QString> names = std::exchange(m_temporaryNames, {});
    for (const UnfinishedSave &save : sweepTemporaryFiles(m_protocolFolder, names)) {
        runGuarded(*m_dialogs, [&] {
            if (m_dialogs->question(finishSaveQuestion(save)))
                finishSave(save);
            else
                dropSave(save);
        });
    }
}
