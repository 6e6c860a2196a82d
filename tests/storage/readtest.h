// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/protocolfiles.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/protocolformat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The protocol files the read tests take apart: one an earlier version of the
// program saved, and the lines a save writes.

// A protocol of February 2019 as an earlier version of the program saved it,
// typed in by hand: Windows-1250, CR LF, day numbers 29 to 31 empty, sums and
// averages with the decimal comma.
inline const QByteArray EarlierFile =
    QByteArrayLiteral(
        "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;;"
        "Hv\xeczd\xe1rna (stanice)  ;Lidov\xe1 hv\xeczd\xe1rna \x8e\xef\xe1rek;\r\n"
        ";h;m;;;;;;;;rS;rJ;;;;;;;\xe8\xedslo (stanice);042;\r\n"
        "1;8;30;2;5;25;1;2;12;;1;1;;;3;1;Z\xe1voj v oblaku;;Adresa    (stanice);"
        "Na Kope\xe8ku 7 \x8e\xef\xe1rek;\r\n"
        "2;;;;;;;;;;;;;;;;;;tel..   email;123 456 789   hvezdarna@example.cz;\r\n"
        "3;;;;;;;;;;;;;;;;;;Za m\xecs\xed"
        "c:;2;\r\n"
        "4;;;;;;;;;;;;;;;;;;Rok:;2019;\r\n"
        "5;9;5;1;3;13;0;0;0;;1;0;;;2;2;;;P\xf8\xedstroj:;Reflektor - zrcadlov\xfd;\r\n"
        "6;;;;;;;;;;;;;;;;;;Pr\xf9m\xecr mm:;150;\r\n"
        "7;;;;;;;;;;;;;;;;;;Ohnisko v mm:;1200;\r\n"
        "8;;;;;;;;;;;;;;;;;;Okul\xe1r v mm:;25;\r\n"
        "9;;;;;;;;;;;;;;;;;;Metoda:;Vizu\xe1ln\xec;\r\n"
        "10;;;;;;;;;;;;;;;;;;Pozorovatel\xe9:;\xd8"
        "eho\xf8 \x8a\x9d"
        "astn\xfd;\r\n"
        "11;;;;;;;;;;;;;;;;;;;Dvo\xf8\xe1kov\xe1 Ji\xf8ina;\r\n"
        "12;;;;;;;;;;;;;;;;;;;Nov\xe1\xe8"
        "ek Ond\xf8"
        "ej;\r\n") +
    UnobservedDays13To27 +
    QByteArrayLiteral("28;14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      "Suma;;;3;8;38;1;2;12;;2;1;;;9;;;\r\n"
                      "Pr\xf9m.;;;1,0;2,7;12,7;0,3;0,7;4,0;;0,7;0,3;;;3,0;;10,7%;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n");

inline ProtocolHeader earlierHeader() {
    ProtocolHeader h;
    h.values = {QString::fromUtf8("Lidová hvězdárna Žďárek"),
                QStringLiteral("042"),
                QString::fromUtf8("Na Kopečku 7 Žďárek"),
                QStringLiteral("123 456 789   hvezdarna@example.cz"),
                QStringLiteral("2"),
                QStringLiteral("2019"),
                QString::fromUtf8("Reflektor - zrcadlový"),
                QStringLiteral("150"),
                QStringLiteral("1200"),
                QStringLiteral("25"),
                QString::fromUtf8("Vizuálně"),
                QString::fromUtf8("Řehoř Šťastný"),
                QString::fromUtf8("Dvořáková Jiřina"),
                QString::fromUtf8("Nováček Ondřej"),
                {},
                {},
                {},
                {},
                {},
                {}};
    return h;
}

// Columns 1 to 16 of the three observed days of the earlier file.
inline QStringList earlierDay(int day) {
    switch (day) {
    case 1:
        return QString::fromUtf8("8;30;2;5;25;1;2;12;;1;1;;;3;1;Závoj v oblaku").split(u';');
    case 5:
        return QStringLiteral("9;5;1;3;13;0;0;0;;1;0;;;2;2;").split(u';');
    case 28:
        return QStringLiteral("14;0;0;0;0;0;0;0;;0;0;;;4;3;Opar").split(u';');
    default:
        return QStringList(16, QString());
    }
}

// The lines a save writes, including values the save now refuses: that is how
// an earlier version wrote a ";" inside a value.
inline QByteArray unguardedFile(const ProtocolHeader &header, const GridModel &grid) {
    return protocolfile::encodeLines(protocolfile::lines(header, FormHeaderLabels, grid));
}

// A protocol file whose first line restores as the given text: the grid's
// caption row, then the header part.
inline QByteArray markedFile(const QString &mark) {
    return "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;;;" +
           mark.toUtf8() + ";\r\n";
}
