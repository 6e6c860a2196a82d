// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/overviewtable.h"

#include "platform/numberformat.h"
#include "protocol/gridmodel.h"
#include "protocol/rowchecks.h"
#include "protocol/stationnumber.h"
#include "protocol/summation.h"

#include <QLocale>

// Presents the overview's rows as a read-only table and sorts them by raw values instead of the
// formatted text. The model answers each cell twice: as text for display, and under SortRole as a
// number or text, with an invalid QVariant for an empty cell. The sort model reads SortRole and
// relies on that invalid value to keep empty cells at the bottom. The column count follows the
// flag given to setRows, and the bounds checks in data and headerData build on it.
void OverviewTableModel::setRows(std::vector<OverviewRow> rows, bool international) {
    // Rows and column count change together inside the reset, so attached views and the sort model
    // drop their old indexes and never see one without the other.
    beginResetModel();
    m_rows = std::move(rows);
    m_international = international;
    endResetModel();
}

int OverviewTableModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OverviewTableModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return m_international ? ComparisonColumnTotal : ColumnTotal;
}

QVariant OverviewTableModel::comparisonData(const OverviewRow &row, int column,
                                            bool display) const {
    // Stays empty for a row without a comparison, which then shows as blank text and sorts as an
    // empty cell.
    std::optional<double> value;
    if (row.international)
        value = column == IsnColumn ? row.international->isn() : row.international->k();
    if (!value)
        return display ? QVariant(QString()) : QVariant();
    if (!display)
        return *value;
    // The international mean is a mean as the others; k is a ratio near 1,
    // which one decimal would hardly tell apart.
    return column == IsnColumn ? formatColumnMean(*value) : formatTwoDecimals(*value);
}

QVariant OverviewTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const OverviewRow &row = m_rows[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool text = column == FileColumn || column == StationColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
    }
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    if (column >= ColumnTotal)
        return comparisonData(row, column, display);
    switch (column) {
    case FileColumn:
        return row.fileName;
    case StationColumn: {
        const QString name = row.stationName.trimmed();
        return display || !name.isEmpty() ? QVariant(name) : QVariant();
    }
    case NumberColumn:
        // Sorted in the station numbers' own order (OverviewSortModel).
        if (display)
            return row.stationNumber;
        return row.stationNumber.trimmed().isEmpty() ? QVariant() : QVariant(row.stationNumber);
    case YearColumn:
        return display ? QVariant(QString::number(row.year)) : QVariant(row.year);
    case MonthColumn:
        return display ? QVariant(QString::number(row.month)) : QVariant(row.month);
    case DaysColumn:
        return display ? QVariant(QString::number(row.days)) : QVariant(row.days);
    case ImpossibleDaysColumn:
        return display ? QVariant(QString::number(row.impossibleDays))
                       : QVariant(row.impossibleDays);
    default: {
        const std::optional<double> &mean = row.means[std::size_t(column - FirstMeanColumn)];
        if (!mean)
            return display ? QVariant(QString()) : QVariant();
        return display ? QVariant(formatColumnMean(*mean)) : QVariant(*mean);
    }
    }
}

QVariant OverviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == IsnColumn && role == Qt::DisplayRole)
        return QStringLiteral("R mez.");
    if (section == IsnColumn && role == Qt::ToolTipRole)
        return QStringLiteral("Mezinárodní číslo slunečních skvrn (SILSO): průměr za dny "
                              "pozorování, které mají „r“ i mezinárodní hodnotu");
    if (section == KColumn && role == Qt::DisplayRole)
        return QStringLiteral("k");
    if (section == KColumn && role == Qt::ToolTipRole)
        return QStringLiteral("Koeficient k: součet mezinárodních čísel děleno součtem „r“ za "
                              "tytéž dny");
    if (role == Qt::DisplayRole) {
        switch (section) {
        case FileColumn:
            return QStringLiteral("Soubor");
        case StationColumn:
            return QStringLiteral("Stanice");
        case NumberColumn:
            return QStringLiteral("Číslo");
        case YearColumn:
            return QStringLiteral("Rok");
        case MonthColumn:
            return QStringLiteral("Měsíc");
        case DaysColumn:
            return QStringLiteral("Dny");
        case ImpossibleDaysColumn:
            // On two lines: the column's figures are narrow, and a caption
            // as wide as "Nemožné dny" on one line takes the room of the
            // station's name on a small screen.
            return QStringLiteral("Nemožné\ndny");
        default:
            return ColumnCaptions[std::size_t(OverviewFirstColumn + section - FirstMeanColumn)];
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case FileColumn:
            return QStringLiteral("Název souboru protokolu");
        case StationColumn:
            return QStringLiteral("Hvězdárna (stanice)");
        case NumberColumn:
            return QStringLiteral("Číslo stanice");
        case YearColumn:
        case MonthColumn:
            return QStringLiteral("Za měsíc a rok");
        case DaysColumn:
            return QStringLiteral("Počet pozorovacích dnů");
        case ImpossibleDaysColumn:
            return QStringLiteral("Počet dnů, jejichž čísla porušují některý ze vztahů %1 "
                                  "(ve formuláři jsou vyznačené oranžově)")
                .arg(rowRulesText());
        default:
            return QStringLiteral("Měsíční průměr sloupce „%1“")
                .arg(ColumnCaptions[std::size_t(OverviewFirstColumn + section - FirstMeanColumn)]);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

OverviewSortModel::OverviewSortModel(QObject *parent)
    : QSortFilterProxyModel(parent), m_collator(QLocale(QLocale::Czech, QLocale::Czechia)) {
    // Without this the proxy would sort by the display text, where means are strings with a
    // decimal comma.
    setSortRole(OverviewTableModel::SortRole);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits inside a text compare by value, so a file name with 2 comes before the same name with
    // 10.
    m_collator.setNumericMode(true);
}

bool OverviewSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    // An empty cell is the largest value when sorting up and the smallest when
    // sorting down: either way it ends below every filled one.
    const bool emptyIsLargest = sortOrder() == Qt::AscendingOrder;
    const bool lEmpty = !l.isValid();
    const bool rEmpty = !r.isValid();
    if (lEmpty || rEmpty) {
        // Two empty cells tie; calling either one smaller would break the strict ordering a sort
        // needs.
        if (lEmpty && rEmpty)
            return false;
        // Sorting down, an empty left cell returns true, is smallest and so lands last; sorting
        // up, it returns false and is again last.
        return lEmpty ? !emptyIsLargest : emptyIsLargest;
    }
    // Station numbers arrive as strings, so this has to precede the general text comparison.
    if (left.column() == OverviewTableModel::NumberColumn)
        return compareStationNumbers(l.toString(), r.toString()) < 0;
    const bool lText = l.typeId() == QMetaType::QString;
    const bool rText = r.typeId() == QMetaType::QString;
    // Should a column mix kinds, numbers come before texts, which keeps the order consistent.
    if (lText != rText)
        return !lText;
    if (lText)
        return m_collator.compare(l.toString(), r.toString()) < 0;
    // Years, months and day counts are stored as int and means as double; both convert here.
    return l.toDouble() < r.toDouble();
}

void OverviewSortModel::setChosenStations(const QSet<QString> &numbers) {
    if (m_chosen == numbers)
        return;
    m_chosen = numbers;
    invalidateFilter();
}

bool OverviewSortModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    if (!m_chosen)
        return true;
    const QModelIndex number =
        sourceModel()->index(sourceRow, OverviewTableModel::NumberColumn, sourceParent);
    return m_chosen->contains(number.data().toString().trimmed());
}
