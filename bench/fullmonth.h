// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The month the file and page benchmarks work on: as full as a protocol gets.
// Every day of a 31-day month is observed, every column 1 to 16 is filled, the
// header fields carry Czech letters and the result rows hold the sums the
// "Suma" click makes. Long texts with diacritics are what make the
// Windows-1250 encoding and the page's text layout work hardest.
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "protocol/summation.h"

#include <array>

namespace fullmonth {

// July 2023: 31 days. Month and year stay plain numbers, as the summation and
// the correction reader need them; every other field has Czech letters.
inline ProtocolHeader header(int month = 7, int year = 2023) {
    ProtocolHeader h;
    h[ProtocolHeader::StationName] = QStringLiteral("Hvězdárna Žďár nad Sázavou");
    h[ProtocolHeader::StationNumber] = QStringLiteral("Č-042");
    h[ProtocolHeader::StationAddress] = QStringLiteral("Příčná 1234, 591 01 Žďár nad Sázavou");
    h[ProtocolHeader::Contact] =
        QStringLiteral("Jiří Šťastný, tel. 566 123 456, hvězdárna@žďár.cz");
    h[ProtocolHeader::Month] = QString::number(month);
    h[ProtocolHeader::Year] = QString::number(year);
    h[ProtocolHeader::Instrument] = QStringLiteral("Refraktor čočkový, žlutý filtr");
    h[ProtocolHeader::Aperture] = QStringLiteral("80 (clona č. 2)");
    h[ProtocolHeader::FocalLength] = QStringLiteral("1200 přímé ohnisko");
    h[ProtocolHeader::Eyepiece] = QStringLiteral("25 Kellnerův okulár");
    h[ProtocolHeader::Method] = QStringLiteral("Projekcí na stínítko, kresba tužkou");
    static const std::array<QString, 9> observers = {
        QStringLiteral("Jiří Řezníček"), QStringLiteral("Věra Čermáková"),
        QStringLiteral("Lukáš Šťastný"), QStringLiteral("Zdeňka Žďárská"),
        QStringLiteral("Ondřej Kůrka"),  QStringLiteral("Tereza Dvořáková"),
        QStringLiteral("Přemysl Říha"),  QStringLiteral("Hana Šebestová"),
        QStringLiteral("Čeněk Žák")};
    for (int i = 0; i < 9; ++i)
        h.values[ProtocolHeader::Observer1 + i] = observers[i];
    return h;
}

// Every day of the header's month observed, columns 1 to 16, then summed.
inline void fill(GridModel &grid, const ProtocolHeader &h) {
    static const std::array<QString, 6> remarks = {
        QStringLiteral("Řídká oblačnost, neklid vzduchu 3"),
        QStringLiteral("Skupina u východního okraje, půlstín"),
        QStringLiteral("Ranní mlha, kresba až v poledne"),
        QStringLiteral("Výborný klid obrazu, četná fakulová pole"),
        QStringLiteral("Průchod cirrů, skvrny přečteny dvakrát"),
        QStringLiteral("Vítr třese stínítkem, odhad ±1 skvrna")};
    fillStartTexts(grid);
    const int days = daysInMonth(h[ProtocolHeader::Month].toInt(), h[ProtocolHeader::Year].toInt());
    for (int day = 1; day <= days; ++day) {
        const int row = GridModel::FirstDayRow + day - 1;
        grid.setText(1, row, QString::number(7 + day % 10));
        grid.setText(2, row, QString::number((day * 7) % 60));
        for (int column = 3; column <= 14; ++column)
            grid.setText(column, row, QString::number((day * 13 + column * 7) % 40));
        grid.setText(15, row, QString::number(1 + day % 9));
        grid.setText(GridModel::RemarkColumn, row, remarks[day % remarks.size()]);
    }
    runSummation(grid, GridModel::SumRow, h[ProtocolHeader::Month], h[ProtocolHeader::Year]);
}

} // namespace fullmonth
