// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/stringgrid.h"

#include "sheet/cellblock.h"
#include "sheet/formlayout.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStringList>
#include <QToolTip>

#include <limits>
#include <utility>

namespace {
// The lines between the cells.
const QColor GridLineColour{0, 0, 0};
// The frame around a selected block of cells.
const QColor BlockFrameColour{0, 90, 200};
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

void StringGrid::setCurrentColumnInBlock(int column) {
    const int row = currentRow() < 2 ? 2 : currentRow();
    if (column < 1 || column >= GridModel::ColumnCount)
        return;
    selectionModel()->setCurrentIndex(m_model.index(row, column), QItemSelectionModel::NoUpdate);
}

QRect StringGrid::selectedBlock() const {
    QRect block;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    if (block.isEmpty() && currentIndex().isValid())
        block = QRect(currentColumn(), currentRow(), 1, 1);
    return block;
}

void StringGrid::selectBlock(const QRect &block) {
    setCurrentCellQuietly(block.left(), block.top());
    const QItemSelection selection(m_model.index(block.top(), block.left()),
                                   m_model.index(block.bottom(), block.right()));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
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

void StringGrid::keyPressEvent(QKeyEvent *event) {
    static const std::pair<QKeySequence::StandardKey, BlockKey> keys[] = {
        {QKeySequence::Copy, BlockKey::Copy},   {QKeySequence::Cut, BlockKey::Cut},
        {QKeySequence::Paste, BlockKey::Paste}, {QKeySequence::Delete, BlockKey::Clear},
        {QKeySequence::Undo, BlockKey::Undo},   {QKeySequence::Redo, BlockKey::Redo}};
    if (!isEditing()) {
        for (const auto &[sequence, key] : keys) {
            if (event->matches(sequence)) {
                event->accept();
                Q_EMIT blockKey(key);
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    // A block of more than one cell is framed over the grid lines around
    // it; its cells keep their colours, the current cell its mark.
    const QRect block = selectedBlock();
    if (block.width() * block.height() < 2)
        return;
    const QRect first = visualRect(m_model.index(block.top(), block.left()));
    const QRect last = visualRect(m_model.index(block.bottom(), block.right()));
    // The line before the block belongs to the cells before it.
    const QRect frame =
        QRect(first.topLeft(), last.bottomRight()).adjusted(-LineWidth, -LineWidth, 0, 0);
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(BlockFrameColour);
    const QRegion around = QRegion(frame) - QRegion(frame.adjusted(LineWidth + 1, LineWidth + 1,
                                                                   -LineWidth - 1, -LineWidth - 1));
    for (const QRect &part : around)
        painter.drawRect(part);
}

void StringGrid::selectionChanged(const QItemSelection &selected,
                                  const QItemSelection &deselected) {
    QTableView::selectionChanged(selected, deselected);
    // The block's frame lies partly over the cells around it.
    viewport()->update();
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
    // One line of one cell is the editor's to paste; a block from a
    // spreadsheet goes into the grid from the editor's cell, and the one
    // cell a spreadsheet copies goes into the editor without the line end
    // that ends its row.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r')) {
            const CellBlock block = parseCellBlock(text);
            if (isSeveralCells(block)) {
                Q_EMIT m_grid->blockKey(StringGrid::BlockKey::Paste);
                return true;
            }
            if (auto *line = qobject_cast<QLineEdit *>(object)) {
                line->insert(block[0][0]);
                return true;
            }
        }
    }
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

void StringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                      const QModelIndex &index) const {
    if (const auto *line = qobject_cast<QLineEdit *>(editor))
        Q_EMIT m_grid->cellTyped(index.column(), index.row(), line->text());
}

void StringGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const {
    editor->setGeometry(option.rect.adjusted(0, 0, -StringGrid::LineWidth, -StringGrid::LineWidth));
}
