// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/stationnumber.h"

#include <algorithm>

namespace {

// Orders station numbers by telling digit strings from other texts and comparing the former by
// value without converting them. An empty text is not a number, so it sorts after all numbers.
bool isDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringView withoutLeadingZeros(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

int compareStationNumbers(QStringView a, QStringView b) {
    const bool aNumber = isDigits(a);
    const bool bNumber = isDigits(b);
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    if (aNumber) {
        // Compared as digit strings, so that no number is too long.
        const QStringView av = withoutLeadingZeros(a);
        const QStringView bv = withoutLeadingZeros(b);
        // With leading zeros gone, more digits mean a larger value: "1234" is after "042", whose
        // value has two digits.
        if (av.size() != bv.size())
            return av.size() < bv.size() ? -1 : 1;
        if (const int c = av.compare(bv); c != 0)
            return sign(c);
    }
    // Equal values are separated here, "042" before "42"; only identical texts give 0.
    return sign(a.compare(b));
}
