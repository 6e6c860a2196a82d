// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overview.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QSet>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

// The overview's rows as a table: file name, station name and number, year,
// month, observation days, the twelve monthly means, the means with the
// decimal comma as the protocol's "Prům." row shows them, and the number of
// days whose numbers break a rule of rowchecks. Rows read with the
// international number have two columns more: "R mez." (its mean over the
// days compared, one decimal as the means) and "k" (two decimals).
class OverviewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, StationColumn, NumberColumn, YearColumn, MonthColumn, DaysColumn };
    static constexpr int FirstMeanColumn = DaysColumn + 1;
    static constexpr int ImpossibleDaysColumn = FirstMeanColumn + OverviewMeanCount;
    static constexpr int ColumnTotal = ImpossibleDaysColumn + 1;
    static constexpr int IsnColumn = ColumnTotal;
    static constexpr int KColumn = IsnColumn + 1;
    static constexpr int ComparisonColumnTotal = KColumn + 1;
    // What a column sorts by: a number, a text, or nothing for an empty cell.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // With international set (Overview::international), the rows were read
    // with a series and the table has the columns of the comparison.
    void setRows(std::vector<OverviewRow> rows, bool international = false);
    bool hasComparison() const { return m_international; }
    const std::vector<OverviewRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant comparisonData(const OverviewRow &row, int column, bool display) const;

    std::vector<OverviewRow> m_rows;
    bool m_international = false;
};

// Sorts numbers as numbers, station numbers in their own order
// (compareStationNumbers) and other texts in Czech order; empty cells go to
// the bottom whichever way a column is sorted, and rows that tie keep the
// overview's order (year, month, station).
class OverviewSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit OverviewSortModel(QObject *parent = nullptr);

    // Only the rows of these stations, by number without the blanks around
    // it (as the charts choose them); every row until a choice is given.
    void setChosenStations(const QSet<QString> &numbers);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QCollator m_collator;
    std::optional<QSet<QString>> m_chosen;
};
