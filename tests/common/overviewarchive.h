// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/files.h"
#include "common/protocolfiles.h"
#include "platform/cp1250.h"
#include "stations/stationtable.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QTest>

#include <map>

// An observer's archive for the overview's table and charts: five protocols
// of three stations over three years, and an export that is no protocol.
namespace overviewarchive {

// The cells of an observed day, columns 1 to 14: hour and minute, then g, f,
// r, gc, fc, rc, F, r Nor., r Sou., Oc, Obr., Q.
inline QByteArray observed(int g, int f, const QByteArray &north, const QByteArray &south) {
    return "9;30;" + QByteArray::number(g) + ';' + QByteArray::number(f) + ';' +
           QByteArray::number(10 * g + f) + ";1;2;12;3;" + north + ';' + south + ";4;5;6";
}

// A station's month with its day rows numbered as the month is long.
inline protocolfiles::Protocol protocol(const QByteArray &station, const QByteArray &number,
                                        int month, int year, std::map<int, QByteArray> days) {
    protocolfiles::Protocol p;
    p.station = station;
    p.number = number;
    p.month = QByteArray::number(month);
    p.year = QByteArray::number(year);
    p.monthLength = QDate(year, month, 1).daysInMonth();
    p.days = std::move(days);
    return p;
}

inline const QByteArray Zdar = "Lidov\xe1 hv\xec"
                               "zd\xe1rna \x8e\xef\xe1r";
inline const QByteArray Upice = "Hv\xec"
                                "zd\xe1rna \xdapice";

// The r means: 25.67, 33, 50, 80 and none; the export is "vypis.csv".
inline void write(const QString &dir) {
    const std::map<QString, protocolfiles::Protocol> files = {
        {QStringLiteral("202103_042.csv"), protocol(Zdar, "042", 3, 2021,
                                                    {{1, observed(2, 5, "20", "5")},
                                                     {2, observed(3, 10, "30", "10")},
                                                     {5, observed(1, 2, "0", "12")}})},
        {QStringLiteral("202104_117.csv"),
         protocol("", "117", 4, 2021, {{1, observed(3, 3, "33", "0")}})},
        {QStringLiteral("202207_042.csv"),
         protocol(Zdar, "042", 7, 2022, {{10, observed(4, 10, "50", "")}})},
        {QStringLiteral("202305_5.csv"),
         protocol(Upice, "5", 5, 2023,
                  {{3, observed(7, 0, "40", "30")}, {4, observed(9, 0, "50", "40")}})},
        {QStringLiteral("202312_042.csv"), protocol(Zdar, "042", 12, 2023, {})},
    };
    for (const auto &[name, p] : files)
        QVERIFY(writeBytes(QDir(dir).filePath(name), protocolfiles::bytes(p)));
    QVERIFY(writeBytes(QDir(dir).filePath(QStringLiteral("vypis.csv")),
                       "Datum;\xc8\xe1stka\r\n1.1.2024;100\r\n"));
}

// A network's archive: the first `stations` of the built-in stations (numbers
// "001" on, their names), each observing one day of every month from January
// of firstYear on, but station s only from month (s - 1) % 12 on (numbered
// from 0): months where only some stations observed. A month's r is
// networkR.
inline int networkR(int station, int month) {
    return 10 * ((station + month) % 12) + station % 10;
}

inline QString networkNumber(int station) {
    return QStringLiteral("%1").arg(station, 3, 10, QLatin1Char('0'));
}

inline void writeNetwork(const QString &dir, int stations, int firstYear, int months) {
    const StationTable table = StationTable::builtIn();
    for (int s = 1; s <= stations; ++s) {
        const QByteArray name = cp1250::encode(table.label(s).trimmed());
        for (int m = (s - 1) % 12; m < months; ++m) {
            const int month = m % 12 + 1;
            const int year = firstYear + m / 12;
            const int r = networkR(s, m);
            const QByteArray day = observed(r / 10, r % 10, QByteArray::number(r / 10 * 10),
                                            QByteArray::number(r % 10));
            const QString file = QStringLiteral("%1%2_%3.csv")
                                     .arg(year)
                                     .arg(month, 2, 10, QLatin1Char('0'))
                                     .arg(networkNumber(s));
            QVERIFY(writeBytes(QDir(dir).filePath(file),
                               protocolfiles::bytes(protocol(name, networkNumber(s).toLatin1(),
                                                             month, year, {{1, day}}))));
        }
    }
}

} // namespace overviewarchive
