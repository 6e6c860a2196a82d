// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One row of the station register: the three-digit station number and the
// station's name, both exactly as stored (blanks are data, never trimmed).
struct StationEntry {
    QString code;
    QString label;
};

// The station register the picker offers: 200 entries numbered 1 to 200. The
// filled part ends at the first entry whose code is empty.
class StationTable {
public:
    static constexpr int Capacity = 200;
    static constexpr int BuiltInCount = 151;

    // All 200 entries empty.
    StationTable() = default;

    // Entries 1 to 151 hold the built-in stations with codes "001" to "151";
    // 152 to 200 are empty. The rows are compiled in, nothing is read from a file.
    static StationTable builtIn();

    // Entry number 1 to Capacity. Any other number throws std::out_of_range:
    // a read outside the table is a programming error, never a quiet default.
    const StationEntry &entry(int number) const;
    const QString &code(int number) const { return entry(number).code; }
    const QString &label(int number) const { return entry(number).label; }
    void setEntry(int number, const QString &code, const QString &label);

    // The number of entries before the end marker (the first empty code).
    int filledCount() const;

private:
    std::array<StationEntry, Capacity> m_entries;
};

// The items of the picker list, one per entry of the filled part in table
// order: code, two blanks, label. Item k stands for entry k + 1.
QStringList stationPickerItems(const StationTable &table);

// The entry behind picker item k (counting from 0), or nothing when no such
// item exists (no selection, or an index past the filled part).
std::optional<StationEntry> stationForPickerItem(const StationTable &table, int item);
