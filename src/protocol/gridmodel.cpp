// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/gridmodel.h"

#include <QStringList>

#include <algorithm>

// Holds the texts of the grid and keeps the views informed of each change. Every write ends in
// setText, whether it comes from an edit through setData or from the functions that fill in
// captions and day numbers; it stores the text and emits the signals. Reads go through text, which
// data and headerData share, so headers are built from the cells and not stored apart.
const std::array<QString, GridModel::ColumnCount> ColumnCaptions = {
    QStringLiteral("Den"),    QStringLiteral("U"),       QStringLiteral("T"),
    QStringLiteral("g"),      QStringLiteral("f"),       QStringLiteral("r"),
    QStringLiteral("gc"),     QStringLiteral("fc"),      QStringLiteral("rc"),
    QStringLiteral("F"),      QStringLiteral("r Nor."),  QStringLiteral("r Sou."),
    QStringLiteral("Oc"),     QStringLiteral("Obr."),    QStringLiteral("Q"),
    QStringLiteral("Č.Poz."), QStringLiteral("Poznámka")};

// In the order they are written: "h" and "rS" first, then "m" and "rJ".
const std::array<SubCaption, 4> SubCaptions = {
    SubCaption{1, QStringLiteral("h")}, SubCaption{10, QStringLiteral("rS")},
    SubCaption{2, QStringLiteral("m")}, SubCaption{11, QStringLiteral("rJ")}};

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

const QString &GridModel::text(int column, int row) const {
    // The function returns a reference, so an address outside the grid needs an empty string that
    // outlives the call.
    static const QString none;
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount)
        return none;
    return m_cells[column][row];
}

void GridModel::setText(int column, int row, const QString &text) {
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount)
        return;
    QString &cell = m_cells[column][row];
    if (cell == text)
        return;
    cell = text;
    // One change told for the cell and for the marks of its row that came
    // or went with it.
    int first = column;
    int last = column;
    QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    if (row >= FirstDayRow && row <= LastDayRow && column >= FirstCheckedColumn &&
        column <= LastCheckedColumn) {
        DayFindings &kept = m_findings[std::size_t(row - FirstDayRow)];
        const DayFindings findings =
            dayFindings([this, row](int c) -> const QString & { return m_cells[c][row]; });
        if (findings != kept) {
            for (int c = FirstCheckedColumn; c <= LastCheckedColumn; ++c) {
                if (columnWarning(findings, c) != columnWarning(kept, c)) {
                    first = std::min(first, c);
                    last = std::max(last, c);
                }
            }
            kept = findings;
            roles << Qt::BackgroundRole << Qt::ToolTipRole << Qt::AccessibleDescriptionRole;
        }
    }
    Q_EMIT dataChanged(index(row, first), index(row, last), roles);
    // The captions and the day numbers are the headers too.
    if (row < FirstDayRow)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    else if (column == 0)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

const DayFindings &GridModel::findingsOf(int row) const {
    static const DayFindings none;
    if (row < FirstDayRow || row > LastDayRow)
        return none;
    return m_findings[std::size_t(row - FirstDayRow)];
}

QString GridModel::warning(int column, int row) const {
    return columnWarning(findingsOf(row), column);
}

int GridModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : RowCount;
}

int GridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

void GridModel::setDaysInMonth(int days) {
    const int before = m_daysInMonth;
    m_daysInMonth = days;
    for (int day = 1; day <= 31; ++day)
        setText(0, FirstDayRow + day - 1, day <= days ? QString::number(day) : QString());
    if (before != days) {
        // The shading of the rows between the old and the new last day.
        const int first = FirstDayRow + std::min(before, days);
        const int last = FirstDayRow + std::max(before, days) - 1;
        Q_EMIT dataChanged(index(first, 0), index(last, ColumnCount - 1), {Qt::BackgroundRole});
    }
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int column = index.column();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(column, row);
    case Qt::BackgroundRole:
        // A warning shows in a shaded day too: its cells are saved and
        // summed all the same.
        if (std::any_of(findingsOf(row).begin(), findingsOf(row).end(),
                        [column](const RowFinding &f) { return marksColumn(f, column); }))
            return CellColours::Warning;
        // Days the month lacks are shaded in every column, the day number
        // included.
        if (row > m_daysInMonth + 1 && row <= LastDayRow)
            return CellColours::Marked;
        return isFixed(column, row) ? CellColours::Fixed : CellColours::Data;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString text = warning(column, row);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case RaisedRole:
        return isFixed(column, row);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // The fixed cells are refused here and not in setText, because numberDays and fillStartTexts
    // must be able to write them.
    if (!index.isValid() || role != Qt::EditRole || isFixed(index.column(), index.row()))
        return false;
    setText(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells are neither current nor editable: leaving them disabled
    // makes the view's cursor movement pass over them.
    if (isFixed(index.column(), index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= ColumnCount)
            return {};
        QStringList captions;
        // Empty captions are skipped so that join adds no stray blank: column 1 gives "U h",
        // column 3 just "g".
        for (int row = 0; row < FirstDayRow; ++row) {
            if (!text(section, row).isEmpty())
                captions << text(section, row);
        }
        return captions.join(u' ');
    }
    if (section < 0 || section >= RowCount)
        return {};
    return section < FirstDayRow ? QString() : text(0, section);
}

void fillStartTexts(GridModel &grid) {
    for (int c = 0; c < GridModel::ColumnCount; ++c)
        grid.setText(c, 0, ColumnCaptions[c]);
    for (const SubCaption &sub : SubCaptions)
        grid.setText(sub.column, 1, sub.text);
    grid.setDaysInMonth(31);
    grid.setText(0, GridModel::SumRow, QStringLiteral("Suma"));
    grid.setText(0, GridModel::AverageRow, QStringLiteral("Prům."));
}
