// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Number formatting with the decimal comma, whatever the system's regional
// settings. Halves are rounded away from zero, judged on the exact decimal
// expansion of the value held: 2.25 gives "2,3", while 0.35 held as a
// single-precision float (0.3499999940...) gives "0,3".

// "00": at least two digits ("1" gives "01", "12" gives "12", -1 gives "-01").
QString formatTwoDigits(int value);

// "0.0": one digit after the comma.
QString formatOneDecimal(double value);

// "0.00": two digits after the comma, rounded by the same rule.
QString formatTwoDecimals(double value);

// "0.0%": as "0.0" with "%" appended; the value is not multiplied by 100.
QString formatPercent(double value);
