// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol the printout tests draw: a header and a grid whose every cell
// shows where it belongs.
#pragma once

#include "protocol/gridmodel.h"
#include "protocol/header.h"

#include <QString>
#include <QStringList>

inline ProtocolHeader sampleHeader() {
    ProtocolHeader h;
    h[ProtocolHeader::StationName] = "Hvězdárna Úpice";
    h[ProtocolHeader::StationNumber] = "042";
    h[ProtocolHeader::StationAddress] = "U Lipek 160 Úpice";
    h[ProtocolHeader::Contact] = "499 881 149 info@example.cz";
    h[ProtocolHeader::Month] = "3";
    h[ProtocolHeader::Year] = "2024";
    h[ProtocolHeader::Instrument] = "Refraktor";
    h[ProtocolHeader::Aperture] = "80";
    h[ProtocolHeader::FocalLength] = "1200";
    h[ProtocolHeader::Eyepiece] = "25";
    h[ProtocolHeader::Method] = "Projekcí na 25 cm";
    const QStringList observers = {
        "Nováková Jana", "Dvořák Petr", "", "Svoboda Jan", "Černý Karel", "", "Malá Eva", "", ""};
    for (int i = 0; i < 9; ++i)
        h.values[ProtocolHeader::Observer1 + i] = observers[i];
    return h;
}

// Every cell its own text "column:row", except a scattering of empty ones,
// so that a cell drawn in the wrong place or skipped shows.
inline void fillDistinct(GridModel &grid) {
    for (int r = 0; r < GridModel::RowCount; ++r)
        for (int c = 0; c < GridModel::ColumnCount; ++c)
            grid.setText(c, r,
                         (c * 7 + r) % 4 == 0 ? QString() : QStringLiteral("%1:%2").arg(c).arg(r));
}
