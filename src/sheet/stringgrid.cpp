// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/stringgrid.h"

#include "sheet/formlayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStringList>
#include <QToolTip>

#include <limits>

namespace {
// The lines between the cells.
const QColor GridLineColour{0, 0, 0};
} // namespace

StringGrid::StringGrid(GridModel &cells, QWidget *parent) : QTableView(parent), m_model(cells) {
    // Hidden before the model comes: a shown header would measure its
    // captions in a bold font the grid never draws, loading it at every start.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(&m_model);
    setItemDelegate(new StringGridDelegate(this));
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    // The lines are the viewport's background showing between the cells,
    // which the delegate paints inside their sections.
    setShowGrid(false);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(FrameWidth);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, GridLineColour);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    for (int c = 0; c < GridModel::ColumnCount; ++c)
        setColumnWidthPx(c, DesignedForm::DefaultColumnWidth);
    for (int r = 0; r < GridModel::RowCount; ++r)
        setRowHeightPx(r, DesignedForm::DefaultRowHeight);
}

void StringGrid::setColumnWidthPx(int column, int width) {
    setColumnWidth(column, width + LineWidth);
}

void StringGrid::setRowHeightPx(int row, int height) {
    setRowHeight(row, height + LineWidth);
}

void StringGrid::setCurrentCell(int column, int row) {
    if (column < 0 || column >= GridModel::ColumnCount || row < 0 || row >= GridModel::RowCount ||
        GridModel::isFixed(column, row))
        return;
    selectionModel()->setCurrentIndex(m_model.index(row, column),
                                      QItemSelectionModel::ClearAndSelect);
}

bool StringGrid::setCurrentCellQuietly(int column, int row) {
    const QModelIndex before = currentIndex();
    const QScopedValueRollback quiet(m_quiet, true);
    setCurrentCell(column, row);
    return currentIndex() != before;
}

QRect StringGrid::cellRect(int column, int row) const {
    const QRect section = visualRect(m_model.index(row, column));
    return section.adjusted(0, 0, -LineWidth, -LineWidth);
}

CellText StringGrid::cellText(int column, int row, const QRect &rect) const {
    const QFontMetrics metrics = fontMetrics();
    return placeCellText(column, rect, metrics.horizontalAdvance(m_model.text(column, row)),
                         metrics.height());
}

QString StringGrid::cutTextAt(int column, int row) const {
    const QString &text = m_model.text(column, row);
    if (text.isEmpty() || cellText(column, row, cellRect(column, row)).whole)
        return {};
    return text;
}

bool StringGrid::cellFocused(int column, int row) const {
    const QModelIndex current = currentIndex();
    return hasFocus() && current.column() == column && current.row() == row;
}

void StringGrid::paintCell(QPainter &painter, int column, int row, const QRect &rect) const {
    const CellStyle style = cellStyle(m_model.index(row, column), cellFocused(column, row));
    painter.fillRect(rect, style.fill);
    const CellText place = cellText(column, row, rect);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(place.room, place.alignment | Qt::AlignTop | Qt::TextSingleLine,
                     m_model.text(column, row));
    if (style.raised) {
        painter.setPen(Qt::white);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // The focus colour follows the current cell.
    if (previous.isValid())
        viewport()->update(visualRect(previous));
    if (current.isValid() && current != previous && !m_quiet)
        Q_EMIT cellClicked();
}

void StringGrid::mousePressEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() ||
        GridModel::isFixed(index.column(), index.row())) {
        // Only the left button acts on cells, and captions never become
        // current; a press still brings the focus to the grid.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (index == currentIndex()) {
        // A press on the current cell opens its editor and is a click by
        // itself, since the current cell does not move.
        QTableView::mousePressEvent(event);
        Q_EMIT cellClicked();
        if (state() != QAbstractItemView::EditingState)
            edit(index);
        return;
    }
    QTableView::mousePressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent *event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

QLineEdit *StringGrid::openEditor() const {
    if (!isEditing())
        return nullptr;
    // The editor of the current cell; one closed a moment ago lives on until
    // the event loop deletes it, with its last text.
    return qobject_cast<QLineEdit *>(indexWidget(currentIndex()));
}

std::optional<QString> StringGrid::openEditorText() const {
    if (const QLineEdit *editor = openEditor())
        return editor->text();
    return std::nullopt;
}

void StringGrid::commitOpenEditor() {
    if (QLineEdit *editor = openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    Q_EMIT editingEnded();
}

void StringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    // The view may have shaded the whole section of a selected cell; the
    // lines after the cell stay the grid's lines.
    painter->fillRect(option.rect, GridLineColour);
    const QRect rect = option.rect.adjusted(0, 0, -StringGrid::LineWidth, -StringGrid::LineWidth);
    m_grid->paintCell(*painter, index.column(), index.row(), rect);
}

void allowTextOfAnyLength(QLineEdit *edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
}

QWidget *StringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setFrame(false);
        allowTextOfAnyLength(line);
        line->setObjectName(QStringLiteral("StringGrid1Editor"));
        // The editor lives on the viewport, whose base colour draws the grid
        // lines; left to inherit it, the typed digits would be black on black.
        QPalette p = QApplication::palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Base, Qt::white);
            p.setColor(group, QPalette::Window, Qt::white);
            p.setColor(group, QPalette::Text, Qt::black);
        }
        line->setPalette(p);
        line->setAutoFillBackground(true);
        connect(line, &QLineEdit::textEdited, m_grid, &StringGrid::editorEdited);
    }
    return editor;
}

bool StringGridDelegate::eventFilter(QObject *object, QEvent *event) {
    // Qt's delegate commits and closes the editor whenever it loses the
    // focus. When the focus goes to another window (above all the box that
    // refuses a typed character) the user has not left the cell: the editor
    // stays open with its text and caret, and takes the focus back with its
    // window.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

bool StringGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                   const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStringList lines;
    if (const QString cut = m_grid->cutTextAt(index.column(), index.row()); !cut.isEmpty())
        lines << cut;
    if (const QString warning = index.data(Qt::ToolTipRole).toString(); !warning.isEmpty())
        lines << warning;
    const QString text = lines.join(u'\n');
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
    return true;
}

void StringGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const {
    editor->setGeometry(option.rect.adjusted(0, 0, -StringGrid::LineWidth, -StringGrid::LineWidth));
}
