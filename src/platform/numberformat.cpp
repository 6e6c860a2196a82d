#include "platform/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString formatTwoDigits(int value) {
    const long long v = value;
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(2, u'0');
    return v < 0 ? u'-' + digits : digits;
}

QString formatOneDecimal(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // The exact binary value can be printed to any precision asked for. A
    // double with binary exponent e has at most 52 - e binary places, and as
    // many decimal ones, so printing that many shows every digit: the digit
    // after the tenths then decides the rounding without a second rounding
    // on the way.
    const double magnitude = std::fabs(value);
    const int places = magnitude == 0.0 ? 2 : std::clamp(52 - std::ilogb(magnitude), 2, 1100);
    // std::to_chars, not printf: the C library's decimal point follows the
    // user's regional settings (Qt applies them at start-up), and on a Czech
    // desktop printf would write a comma where this code looks for the point.
    static thread_local std::string buffer(1500, '\0');
    const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                       magnitude, std::chars_format::fixed, places);
    if (written.ec != std::errc())
        return QString::number(value, 'f', 1).replace(u'.', u',');
    const std::string exact(buffer.data(), written.ptr);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, 1);
    if (exact[point + 2] >= '5') {
        // Add one tenth: carry through the digits from the right.
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString text = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size() - 1)) +
                   u',' + QChar::fromLatin1(digits.back());
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

QString formatPercent(double value) {
    return formatOneDecimal(value) + u'%';
}
