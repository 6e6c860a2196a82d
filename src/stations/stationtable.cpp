// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/stationtable.h"

#include <stdexcept>

namespace {

// Keeps stations under numbers from 1 in storage indexed from 0, and offers the leading run of
// them as picker items. Reading or setting an entry outside 1 to Capacity throws
// std::out_of_range. The item list and the lookup of a picked item both end at the first empty
// code, which keeps items and entries in step.
bool isEntryNumber(int number) {
    return number >= 1 && number <= StationTable::Capacity;
}

void requireEntryNumber(int number) {
    if (!isEntryNumber(number))
        throw std::out_of_range("station table entry " + std::to_string(number) +
                                " is outside 1 to " + std::to_string(StationTable::Capacity));
}

} // namespace

const StationEntry &StationTable::entry(int number) const {
    requireEntryNumber(number);
    return m_entries[static_cast<std::size_t>(number - 1)];
}

void StationTable::setEntry(int number, const QString &code, const QString &label) {
    requireEntryNumber(number);
    m_entries[static_cast<std::size_t>(number - 1)] = StationEntry{code, label};
}

// Entries after a gap do not count: with codes in 1, 2 and 4 the result is 2.
int StationTable::filledCount() const {
    int count = 0;
    while (count < Capacity && !code(count + 1).isEmpty())
        ++count;
    return count;
}

QStringList stationPickerItems(const StationTable &table) {
    QStringList items;
    // The bound is checked before the entry is read, so a table filled to the
    // last entry ends the list at entry 200 without looking further.
    for (int number = 1; number <= StationTable::Capacity && !table.code(number).isEmpty();
         ++number)
        items.append(table.code(number) + QStringLiteral("  ") + table.label(number));
    return items;
}

// Item 0 is entry 1. With three filled entries, item 3 gives nullopt, as does -1, a list's row
// when nothing is current.
std::optional<StationEntry> stationForPickerItem(const StationTable &table, int item) {
    if (item < 0 || item >= table.filledCount())
        return std::nullopt;
    return table.entry(item + 1);
}
