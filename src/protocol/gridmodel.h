// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/rowchecks.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <array>

// The grid's colours: captions, data cells, and the cells of a day the month
// does not have (the view marks the current cell of a focused grid alike);
// a light orange for a cell whose day breaks a rule of rowchecks, apart from
// both and as easy to read black on.
namespace CellColours {
inline const QColor Fixed{192, 192, 192};
inline const QColor Data{255, 255, 255};
inline const QColor Marked{220, 200, 200};
inline const QColor Warning{255, 210, 150};
} // namespace CellColours

// The protocol grid's texts: 17 columns by 36 rows, addressed (column, row)
// from 0. Column 0 and rows 0 and 1 are the fixed captions; rows 2 to 32 are
// days 1 to 31, row 33 the thin separator, row 34 "Suma" and row 35 "Prům.".
// The model is the only store of the grid: the view, the summation, the file
// writer and the page drawing all read the same texts. It also keeps the
// month's length, which numbers the day rows and shades the days the month
// lacks; the view paints what its roles answer. A day row whose numbers break
// a rule of rowchecks has the cell the rule computes marked: the warning's
// colour as its background and the finding as its tooltip and description.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Whether the cell carries the raised edge of a caption (bool).
    static constexpr int RaisedRole = Qt::UserRole + 1;

    static constexpr int ColumnCount = 17;
    static constexpr int RowCount = 36;
    static constexpr int FirstDayRow = 2;
    static constexpr int LastDayRow = 32;
    static constexpr int SeparatorRow = 33;
    static constexpr int SumRow = 34;
    static constexpr int AverageRow = 35;
    static constexpr int RemarkColumn = 16;
    // The groups "g" and spots "f", the relative number "r" made of them;
    // the same of the central zone ("gc", "fc", "rc"); the halves of "r",
    // "r Nor." and "r Sou.".
    static constexpr int GColumn = 3;
    static constexpr int FColumn = 4;
    static constexpr int RColumn = 5;
    static constexpr int GcColumn = 6;
    static constexpr int FcColumn = 7;
    static constexpr int RcColumn = 8;
    static constexpr int RNorthColumn = 10;
    static constexpr int RSouthColumn = 11;

    explicit GridModel(QObject *parent = nullptr);

    // The length of the month the day rows stand for, 28 to 31; 31 until
    // told otherwise.
    int daysInMonth() const { return m_daysInMonth; }
    // Numbers the day rows "1" to the last day, leaves the rows of the days
    // the month lacks without a number and shades them.
    void setDaysInMonth(int days);

    const QString &text(int column, int row) const;
    void setText(int column, int row, const QString &text);
    static bool isFixed(int column, int row) { return column == 0 || row < 2; }
    // What is wrong with the cell's day, where the cell is the one a broken
    // rule computes: the findings' texts, one per line; empty for none.
    QString warning(int column, int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // What a screen reader announces with a cell: the column's captions
    // ("U h", "r Nor. rS", "Poznámka") and the row's day as column 0 shows it
    // ("1", none for a day the month lacks, "Suma", "Prům."). The caption
    // rows have no day. The view shows no headers; the captions are cells.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The kept findings of a day row; none for any other row.
    const DayFindings &findingsOf(int row) const;

    std::array<std::array<QString, RowCount>, ColumnCount> m_cells;
    int m_daysInMonth = 31;
    // The findings of each day row, kept as its cells change.
    std::array<DayFindings, LastDayRow - FirstDayRow + 1> m_findings;
};

// The captions of row 0, columns 0 to 16, and the second captions of row 1.
extern const std::array<QString, GridModel::ColumnCount> ColumnCaptions;
struct SubCaption {
    int column;
    QString text;
};
extern const std::array<SubCaption, 4> SubCaptions;

// The texts a freshly started form puts into the grid: the captions of rows 0
// and 1, the day numbers 1 to 31 in column 0, "Suma" and "Prům.".
void fillStartTexts(GridModel &grid);
