// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Month lengths with the Gregorian leap-year rule, applied to every integer
// year the year field can hold (also below 1 and above 65535).
bool isLeapYear(long long year);

// Days of month 1 to 12 in the given year; 0 for a month outside 1 to 12.
int daysInMonth(int month, long long year);

// The month 1 to 12 that a month text holds as a whole number; nothing for
// any other text.
std::optional<int> monthNumber(const QString &text);

// Whether one more digit typed after a month text could still give another
// month: "1" may become "10" to "12", "" any month. A box that moves on by
// itself after a typed month waits while this holds.
bool monthTextCouldGrow(const QString &text);
