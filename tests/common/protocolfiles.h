// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cp1250.h"

#include <QByteArray>

#include <map>

// Protocol files written out here byte by byte in Windows-1250, not built by
// the code under test: the pieces every protocol shares, and one builder of
// any month's file.

// Days 13 to 27 as every protocol holds them when nobody observed on them and
// it names no more than three observers: the lines of days 13 to 18 still
// carry the empty fields of observers 4 to 9, the line of day 19 the empty
// column after them, and from day 20 on a line is the day's cells alone.
inline const QByteArray UnobservedDays13To27 = QByteArrayLiteral("13;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "14;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "15;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "16;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "17;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "18;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "19;;;;;;;;;;;;;;;;;;;\r\n"
                                                                 "20;;;;;;;;;;;;;;;;;\r\n"
                                                                 "21;;;;;;;;;;;;;;;;;\r\n"
                                                                 "22;;;;;;;;;;;;;;;;;\r\n"
                                                                 "23;;;;;;;;;;;;;;;;;\r\n"
                                                                 "24;;;;;;;;;;;;;;;;;\r\n"
                                                                 "25;;;;;;;;;;;;;;;;;\r\n"
                                                                 "26;;;;;;;;;;;;;;;;;\r\n"
                                                                 "27;;;;;;;;;;;;;;;;;\r\n");

// The labels of header items 1 to 11 and of the first observer as a
// protocol file holds them, in Windows-1250.
inline const QByteArray HeaderLabelBytes[12] = {"Hv\xeczd\xe1rna (stanice)  ",
                                                "\xe8\xedslo (stanice)",
                                                "Adresa    (stanice)",
                                                "tel..   email",
                                                "Za m\xecs\xed"
                                                "c:",
                                                "Rok:",
                                                "P\xf8\xedstroj:",
                                                "Pr\xf9m\xecr mm:",
                                                "Ohnisko v mm:",
                                                "Okul\xe1r v mm:",
                                                "Metoda:",
                                                "Pozorovatel\xe9:"};

// Protocol files of any month, built here byte by byte in Windows-1250, not by
// the code under test: the shape the program saves (37 lines of ";"-ended
// fields, each ended by CR LF), with the header items after the grid's 17
// fields on lines 1 to 21.
namespace protocolfiles {

struct Protocol {
    // Header values as Windows-1250 bytes.
    QByteArray station = "Hv\xeczd\xe1rna";
    QByteArray number = "042";
    QByteArray month = "4";
    QByteArray year = "2023";
    // The other header values by their number, 3 to 20.
    std::map<int, QByteArray> values = {{7, "Refraktor"}, {11, "Projekc\xed na"}};
    // Day rows numbered in column 0; the shaded rows after them have no
    // number, as the form leaves them.
    int monthLength = 30;
    // Columns 1 to 16 of a day by day 1 to 31: "U;T;g;f;r;gc;fc;rc;F;r Nor.;r
    // Sou.;Oc;Obr.;Q;Č.Poz.;Poznámka" without the ";" after the last; missing
    // columns at the end are empty.
    std::map<int, QByteArray> days;
    // Columns 1 to 16 of the "Suma" and "Prům." rows, as the "Suma" click
    // leaves them.
    QByteArray sums;
    QByteArray averages;
};

// Columns 1 to 16 with the ";" after each.
inline QByteArray sixteenFields(const QByteArray &given) {
    QByteArray fields = given + ';';
    for (qsizetype n = fields.count(';'); n < 16; ++n)
        fields += ';';
    return fields;
}

inline QByteArray gridFields(const Protocol &p, int row) {
    switch (row) {
    case 0:
        return "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;";
    case 1:
        return ";h;m;;;;;;;;rS;rJ;;;;;;";
    case 34:
        return "Suma;" + sixteenFields(p.sums);
    case 35:
        return "Pr\xf9m.;" + sixteenFields(p.averages);
    default:
        break;
    }
    if (row < 2 || row > 32)
        return ";" + sixteenFields({});
    const int day = row - 1;
    const auto cells = p.days.find(day);
    return (day <= p.monthLength ? QByteArray::number(day) : QByteArray()) + ';' +
           sixteenFields(cells == p.days.end() ? QByteArray() : cells->second);
}

// What follows the grid's fields on lines 1 to 21: an empty field, then the
// label and the value of header item 1 to 11, "Pozorovatelé:" and the first
// observer, an empty label and observers 2 to 9, and on line 21 one more
// empty field.
inline QByteArray headerFields(const Protocol &p, int line) {
    const QByteArray *const labels = HeaderLabelBytes;
    QByteArray value;
    switch (line) {
    case 1:
        value = p.station;
        break;
    case 2:
        value = p.number;
        break;
    case 5:
        value = p.month;
        break;
    case 6:
        value = p.year;
        break;
    default:
        if (const auto given = p.values.find(line); given != p.values.end())
            value = given->second;
        break;
    }
    if (line == 21)
        return ";;";
    return ';' + (line <= 12 ? labels[line - 1] : QByteArray()) + ';' + value + ';';
}

inline QByteArray bytes(const Protocol &p) {
    QByteArray file;
    for (int line = 1; line <= 37; ++line) {
        file += gridFields(p, line - 1);
        if (line <= 21)
            file += headerFields(p, line);
        file += "\r\n";
    }
    return file;
}

// A ".csv" file of another kind, as a bank exports it.
inline const QByteArray BankStatement = "Datum;Popis;\xc8\xe1stka;\r\n"
                                        "1.4.2023;N\xe1kup;-250;\r\n";

// The protocol a freshly started form saves: January 2018 of station "000",
// every day of the month numbered, nothing observed.
inline Protocol startSheet() {
    Protocol p;
    p.station = "";
    p.number = "000";
    p.month = "1";
    p.year = "2018";
    p.monthLength = 31;
    return p;
}

} // namespace protocolfiles

// The file a freshly started form saves.
inline const QByteArray StartSheetFile = protocolfiles::bytes(protocolfiles::startSheet());

// The same file as a spreadsheet saves it in UTF-8, with the byte order mark
// some put first or without it.
inline QByteArray asUtf8(const QByteArray &windows1250, bool byteOrderMark = false) {
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
           cp1250::decode(windows1250).toUtf8();
}
