// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/protocolsheet.h"

ProtocolSheet::ProtocolSheet(QObject *parent) : QObject(parent), m_header(startHeader()) {
    fillStartTexts(m_grid);
    connect(&m_grid, &GridModel::dataChanged, this, &ProtocolSheet::changed);
}

void ProtocolSheet::setField(ProtocolHeader::Field field, const QString &text) {
    if (m_header[field] == text)
        return;
    m_header[field] = text;
    Q_EMIT fieldChanged(field);
    Q_EMIT changed();
}

void ProtocolSheet::setHeader(const ProtocolHeader &header) {
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        const auto field = static_cast<ProtocolHeader::Field>(f);
        setField(field, header[field]);
    }
}

void ProtocolSheet::setTyping(int column, int row, const QString &text) {
    m_typing = Typing{column, row, text};
    Q_EMIT changed();
}

void ProtocolSheet::endTyping() {
    if (!m_typing)
        return;
    m_typing.reset();
    Q_EMIT changed();
}

SheetContent ProtocolSheet::content() const {
    SheetContent content = sheetContent(m_header, m_grid.daysInMonth(), m_grid);
    if (m_typing) {
        const int r = m_typing->row - SheetContent::FirstRow;
        const int c = m_typing->column;
        if (r >= 0 && r < SheetContent::RowCount && c >= 0 && c < SheetContent::ColumnCount)
            content.rows[r][c] = m_typing->text;
    }
    return content;
}

void ProtocolSheet::setContent(const SheetContent &content) {
    m_edits.forget();
    m_grid.setDaysInMonth(content.daysInMonth);
    // Column 0 of the day rows is the month's numbering, made from its length.
    for (int r = 0; r < SheetContent::RowCount; ++r) {
        const int row = SheetContent::FirstRow + r;
        for (int c = row <= GridModel::LastDayRow ? 1 : 0; c < SheetContent::ColumnCount; ++c)
            m_grid.setText(c, row, content.rows[r][c]);
    }
    setHeader(content.header);
}
