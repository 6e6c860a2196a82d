// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The international daily total sunspot number, as the World Data Center
// SILSO publishes it in SN_d_tot_V2.0.csv: one line per day, fields parted by
// ";" and padded with blanks: year; month; day; the date as a fraction of the
// year; the day's total (-1 where it is missing); its standard deviation; the
// number of observations; 1 for a definitive value, 0 for a provisional one.
// The observer compares their own relative number r with it: the personal
// coefficient k, with R_international ~ k * r.

// The largest daily total the reader takes: the highest days on record are
// some 500; a larger number is a line out of place, not a day.
inline constexpr int MaxInternationalValue = 1000;

struct InternationalDay {
    std::int16_t value = -1; // the day's total; -1 where it is missing
    bool provisional = false;
};

class InternationalSeries {
public:
    // The day's entry, or nothing where the file has no line for that date.
    // A line with -1 gives an entry whose value is -1.
    std::optional<InternationalDay> day(int year, int month, int day) const;
    // Days 1 to 31 of a month as day() gives them (nothing beyond the
    // month's length), looked up at once: the overview compares whole months.
    std::array<std::optional<InternationalDay>, 31> monthDays(int year, int month) const;
    bool isEmpty() const { return m_days.empty(); }

private:
    friend InternationalSeries parseInternationalSeries(QByteArrayView bytes);
    // The entry of that Julian day, or nothing where the file has no line.
    std::optional<InternationalDay> at(std::int64_t julianDay) const;
    // Days counted from m_first (a Julian day number), one entry each; a day
    // between two lines of the file that has none of its own is missing.
    std::int64_t m_first = 0;
    std::vector<InternationalDay> m_days;
};

// Reads the file of that path: at most the 16 MiB every reader of the program
// takes. Throws ProtokolError with one Czech sentence naming the file and,
// for the first line not of this layout, that line's number.
InternationalSeries readInternationalSeries(const QString &path);
// The same for bytes already read; the message then names the line only.
InternationalSeries parseInternationalSeries(QByteArrayView bytes);

// One month of one station against the international number. D is the days
// the month's "Suma" counts (a filled hour cell) that have a whole number in
// their "r" cell and an international value that is not missing.
struct InternationalComparison {
    int days = 0;            // the days of D
    int provisionalDays = 0; // days of D whose international value is provisional
    std::int64_t sumInternational = 0;
    std::int64_t sumR = 0;

    // The mean international number over D; nothing when D is empty.
    std::optional<double> isn() const;
    // Sum of the international numbers over the sum of r over D; nothing when
    // D is empty or the sum of r is 0.
    std::optional<double> k() const;
    // Adds another month's days (a station's year is the sum of its months).
    InternationalComparison &operator+=(const InternationalComparison &other);
};
