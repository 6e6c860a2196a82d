// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/celledits.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "protocol/sheetcontent.h"

#include <QObject>
#include <QString>

#include <optional>

// The protocol being edited: the header's twenty values, the grid's cells
// with the month's length, and what is being typed into a cell and not yet
// in it. The form's widgets show it and write the user's changes into it;
// saving, printing, the draft and the overview read it. Whoever changes it,
// changed() follows.
class ProtocolSheet : public QObject {
    Q_OBJECT
public:
    // A sheet as a freshly started form shows it: the grid's captions, the
    // days 1 to 31 and the start header (startHeader).
    explicit ProtocolSheet(QObject *parent = nullptr);

    const ProtocolHeader &header() const { return m_header; }
    const QString &field(ProtocolHeader::Field field) const { return m_header[field]; }
    void setField(ProtocolHeader::Field field, const QString &text);
    void setHeader(const ProtocolHeader &header);
    // The captions beside the header fields, which the file and the page
    // repeat; they never change.
    static const HeaderLabels &labels() { return FormHeaderLabels; }

    GridModel &grid() { return m_grid; }
    const GridModel &grid() const { return m_grid; }
    int daysInMonth() const { return m_grid.daysInMonth(); }
    void setDaysInMonth(int days) { m_grid.setDaysInMonth(days); }

    // The user's edit of cells (typed, pasted, cleared) as one step that
    // can be taken back; the program writes through grid() instead.
    void editCells(const QList<CellEdit> &edits) { m_edits.apply(edits); }
    // Takes the last step back, or does the last one taken back again; false
    // when there is none to take.
    bool undoCellEdit() { return m_edits.undo(); }
    bool redoCellEdit() { return m_edits.redo(); }
    // The cells the last undo or redo wrote.
    const QList<CellEdit> &cellsLastRestored() const { return m_edits.lastWritten(); }
    // Another protocol is on the sheet: the steps of this one go.
    void forgetCellEdits() { m_edits.forget(); }

    // The text being typed into a cell's editor: the user's already, though
    // the cell holds it only once the editor closes.
    void setTyping(int column, int row, const QString &text);
    void endTyping();

    // What of the sheet is the user's, the text being typed included.
    SheetContent content() const;
    // Puts a sheet's header, month length and rows back; the captions and
    // the sums rows stay as they are, and the edits of the sheet before it
    // can no longer be taken back.
    void setContent(const SheetContent &content);

Q_SIGNALS:
    // A header value changed, by the user or by the program.
    void fieldChanged(ProtocolHeader::Field field);
    // Anything of the sheet changed: a header value, a cell, the month's
    // length, the text being typed.
    void changed();

private:
    struct Typing {
        int column;
        int row;
        QString text;
    };

    ProtocolHeader m_header;
    GridModel m_grid;
    CellEditHistory m_edits{m_grid};
    std::optional<Typing> m_typing;
};
