// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numberformat.h"

#include <QLocale>

#include <cmath>

QString formatTwoDigits(int value) {
    const long long v = value;
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(2, u'0');
    return v < 0 ? u'-' + digits : digits;
}

namespace {

QString formatDecimals(double value, int places) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Qt rounds the exact binary value, halves away from zero (2.25 gives
    // 2.3, the single 0.35f, just below the half, 0.3), and its "C" locale
    // prints the same whatever the user's regional settings; only the comma
    // is ours. A value that rounds to zero carries no sign.
    QString text = QLocale::c().toString(value, 'f', places);
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2)
        text.remove(0, 1);
    text.replace(u'.', u',');
    return text;
}

} // namespace

QString formatOneDecimal(double value) {
    return formatDecimals(value, 1);
}

QString formatTwoDecimals(double value) {
    return formatDecimals(value, 2);
}

QString formatPercent(double value) {
    return formatOneDecimal(value) + u'%';
}
