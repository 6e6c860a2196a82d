// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// A file of the international daily sunspot number in its layout, made here
// for the benchmarks: one line a day from 1 January 1818 on, the first years
// with many days missing (-1) as in the real file, the last half year
// provisional. 75,000 lines reach May 2023, the real file's length.
namespace silso {

inline constexpr int FileLines = 75000;

inline QByteArray file(int lines = FileLines) {
    QByteArray bytes;
    bytes.reserve(lines * 40);
    const QDate first(1818, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const QDate date = first.addDays(i);
        const bool missing = date.year() < 1849 && i % 3 != 0;
        const int value = missing ? -1 : (i * 37) % 400;
        const double fraction = date.year() + (date.dayOfYear() - 0.5) / date.daysInYear();
        bytes +=
            QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8\r\n")
                .arg(date.year())
                .arg(date.month(), 2, 10, QLatin1Char('0'))
                .arg(date.day(), 2, 10, QLatin1Char('0'))
                .arg(fraction, 0, 'f', 3)
                .arg(value, 5)
                .arg(missing ? QStringLiteral("-1.0") : QString::number(value / 10.0, 'f', 1), 5)
                .arg(missing ? 0 : 20 + i % 17, 4)
                .arg(i >= lines - 180 ? 0 : 1)
                .toLatin1();
    }
    return bytes;
}

} // namespace silso
