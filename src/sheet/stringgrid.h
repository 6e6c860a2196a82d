// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"
#include "sheet/cellstyle.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <optional>

class QLineEdit;
class QPainter;

// Values come back from files whole and must go back whole: a Qt edit box
// would cut a text longer than 32767 characters without a word.
void allowTextOfAnyLength(QLineEdit *edit);

// The protocol grid: a table view over the 17 x 36 text model that behaves
// like the string grid the form was designed with. Column 0 and rows 0 and 1
// are fixed captions that never become current; every cell is painted as the
// model's roles say (cellStyle); there are no scroll bars (the form scrolls).
//
// cellClicked() is the grid's click: raised by a left press on a cell that is
// not fixed and by every move of the current cell, whether the keyboard, the
// wheel or the program moves it, but not by a move to the cell that is
// already current.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    // What the keys of a spreadsheet ask of a grid that edits no cell.
    enum class BlockKey { Copy, Cut, Paste, Clear, Undo, Redo };

    static constexpr int LineWidth = 2;
    static constexpr int FrameWidth = 2;

    // The grid shows the cells, which outlive it.
    explicit StringGrid(GridModel &cells, QWidget *parent = nullptr);

    GridModel &cells() { return m_model; }
    const GridModel &cells() const { return m_model; }

    // Sizes without the grid line that follows every cell.
    void setColumnWidthPx(int column, int width);
    void setRowHeightPx(int row, int height);
    int columnWidthPx(int column) const { return columnWidth(column) - LineWidth; }
    int rowHeightPx(int row) const { return rowHeight(row) - LineWidth; }

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The text of the in-place editor while one is open: typed, but not yet
    // in the cell.
    std::optional<QString> openEditorText() const;
    // Puts the open editor's text into its cell and closes the editor.
    void commitOpenEditor();
    int currentColumn() const { return currentIndex().column(); }
    int currentRow() const { return currentIndex().row(); }
    // Makes a data cell current; a fixed cell or one outside the grid is
    // refused. Moving to another cell raises the click.
    void setCurrentCell(int column, int row);
    // The same without the click; true when the current cell moved.
    bool setCurrentCellQuietly(int column, int row);
    void setCurrentRow(int row) { setCurrentCell(currentColumn() < 1 ? 1 : currentColumn(), row); }
    void setCurrentColumn(int column) {
        setCurrentCell(column, currentRow() < 2 ? 2 : currentRow());
    }

    // A move of the current cell that leaves the selected block as it is
    // (the click is raised all the same).
    void setCurrentColumnInBlock(int column);
    // The selected block, columns x rows: the current cell alone when
    // nothing else is selected.
    QRect selectedBlock() const;
    // Selects the block (columns x rows), its top-left cell current, without
    // a click.
    void selectBlock(const QRect &block);

    // The rectangle of a cell inside the viewport, without its grid lines.
    QRect cellRect(int column, int row) const;
    // Where the text of the cell with that rectangle goes in the grid's font.
    CellText cellText(int column, int row, const QRect &rect) const;
    // The whole text of a cell that shows only part of it; empty otherwise.
    QString cutTextAt(int column, int row) const;
    bool cellFocused(int column, int row) const;
    // Paints one cell into its rectangle (without its grid lines).
    void paintCell(QPainter &painter, int column, int row, const QRect &rect) const;

Q_SIGNALS:
    void cellClicked();
    // The user changed the text of the open editor.
    void editorEdited();
    // The editor was closed, its text put into the cell or, after Escape,
    // not: the cell keeps the text it had before the editing then.
    void editingEnded();
    // The editor's text is to go into its cell: the user typed it.
    void cellTyped(int column, int row, const QString &text);
    // A key of a spreadsheet (Ctrl+C, Ctrl+X, Ctrl+V, Delete, Ctrl+Z and the
    // redo key) pressed while no cell is edited; an open editor keeps them
    // for its own text, all but a paste of a block of several cells, which
    // is the grid's.
    void blockKey(StringGrid::BlockKey key);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QLineEdit *openEditor() const;

    GridModel &m_model;
    // Set while the program moves the current cell without a click.
    bool m_quiet = false;
};

// Paints through the grid's drawing handler and places the in-place editor
// over the cell, inside its grid lines.
class StringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // The typed text goes to the cell through the form, as the user's edit.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A cell whose text is cut shows the whole text as its tooltip, a cell
    // the model warns of its warning (under the whole text when both).
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    StringGrid *m_grid;
};
