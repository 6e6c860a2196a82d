// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/header.h"

// Supplies the form's fixed label captions, the spoken names derived from them and the values a
// new header starts with. The captions stand in the order of the Field enum, which indexes them.
const HeaderLabels FormHeaderLabels = {
    {QStringLiteral("Hvězdárna (stanice)  "), QStringLiteral("číslo (stanice)"),
     QStringLiteral("Adresa    (stanice)"), QStringLiteral("tel..   email"),
     QStringLiteral("Za měsíc:"), QStringLiteral("Rok:"), QStringLiteral("Přístroj:"),
     QStringLiteral("Průměr mm:"), QStringLiteral("Ohnisko v mm:"), QStringLiteral("Okulár v mm:"),
     QStringLiteral("Metoda:")}};

QString headerFieldName(ProtocolHeader::Field field) {
    // Observers lie past the end of the captions array, so they must be handled before it is
    // indexed.
    if (!HeaderLabels::hasLabel(field))
        return QStringLiteral("Pozorovatel %1").arg(field - ProtocolHeader::Observer1 + 1);
    // Trimming comes first, so that a colon followed by blanks would still be the last character.
    QString name = FormHeaderLabels[field].simplified();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

ProtocolHeader startHeader() {
    ProtocolHeader h;
    h[ProtocolHeader::StationNumber] = QStringLiteral("000");
    h[ProtocolHeader::Month] = QStringLiteral("1");
    h[ProtocolHeader::Year] = QStringLiteral("2018");
    h[ProtocolHeader::Instrument] = QStringLiteral("Refraktor");
    h[ProtocolHeader::Method] = QStringLiteral("Projekcí na");
    return h;
}
