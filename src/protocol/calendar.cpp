// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/calendar.h"

#include "platform/textint.h"

// Answers questions about months for the protocol, using nothing but integer arithmetic and
// whole-number texts. The leap-year test works through remainders of zero, so it holds for
// negative years too.
bool isLeapYear(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, long long year) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return lengths[month - 1];
}

std::optional<int> monthNumber(const QString &text) {
    int month = 0;
    if (!tryTextToInt(text, month) || month < 1 || month > 12)
        return std::nullopt;
    return month;
}

bool monthTextCouldGrow(const QString &text) {
    const std::optional<int> now = monthNumber(text);
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        // "1" becomes 10 with the first digit tried, so it can grow; "2" only reaches 20 to 29,
        // which monthNumber refuses.
        const std::optional<int> longer = monthNumber(text + QChar(digit));
        if (longer && longer != now)
            return true;
    }
    return false;
}
