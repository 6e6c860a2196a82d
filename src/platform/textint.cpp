// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textint.h"

#include "platform/error.h"

#include <cstdint>
#include <limits>

namespace {

// The digit's value from 0 to 15, or -1 for any other character; the caller checks it against the
// base.
int hexDigit(char16_t u) {
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads blanks, sign, base prefix and digits in that order, so "-$10" gives -16 while "$-10"
// fails. The value is written only on success.
template <typename Text> bool tryTextToIntOf(const Text &text, int &value) {
    // QString gives QChar, QLatin1StringView QLatin1Char: both have a code.
    const auto at = [&text](qsizetype i) { return char16_t(text[i].unicode()); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        negative = at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && at(i) == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left for digits: empty or blank text, a lone sign, "$" and "0x" all fail here.
    if (i == n)
        return false;
    // One past the largest magnitude: 2^31 is allowed only with a minus sign.
    const std::int64_t limit = negative
                                   ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                   : static_cast<std::int64_t>(std::numeric_limits<int>::max());
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = hexDigit(at(i));
        // Rejects "1A" without a hexadecimal prefix, and also a trailing blank, as in "12 ".
        if (d < 0 || d >= base)
            return false;
        magnitude = magnitude * base + d;
        // Checked after each digit, so the magnitude is at most 2^31 before the next step and
        // cannot overflow 64 bits, however long the text. "$FFFFFFFF" is refused, not wrapped to
        // -1.
        if (magnitude > limit)
            return false;
    }
    // Negated while still 64-bit, since 2^31 itself does not fit an int.
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool tryTextToInt(const QString &text, int &value) {
    return tryTextToIntOf(text, value);
}

bool tryTextToInt(QLatin1StringView text, int &value) {
    return tryTextToIntOf(text, value);
}

QString invalidIntegerMessage(const QString &text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

int textToInt(const QString &text) {
    int value = 0;
    if (!tryTextToInt(text, value))
        throw ProtokolError(invalidIntegerMessage(text));
    return value;
}
