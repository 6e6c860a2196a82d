// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cp1250.h"

#include <QByteArray>

// Protocol files written out here byte by byte in Windows-1250, not built by
// the code under test.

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

// The file a freshly started form saves.
inline const QByteArray StartSheetFile =
    QByteArrayLiteral("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;;"
                      "Hv\xeczd\xe1rna (stanice)  ;;\r\n"
                      ";h;m;;;;;;;;rS;rJ;;;;;;;\xe8\xedslo (stanice);000;\r\n"
                      "1;;;;;;;;;;;;;;;;;;Adresa    (stanice);;\r\n"
                      "2;;;;;;;;;;;;;;;;;;tel..   email;;\r\n"
                      "3;;;;;;;;;;;;;;;;;;Za m\xecs\xed"
                      "c:;1;\r\n"
                      "4;;;;;;;;;;;;;;;;;;Rok:;2018;\r\n"
                      "5;;;;;;;;;;;;;;;;;;P\xf8\xedstroj:;Refraktor;\r\n"
                      "6;;;;;;;;;;;;;;;;;;Pr\xf9m\xecr mm:;;\r\n"
                      "7;;;;;;;;;;;;;;;;;;Ohnisko v mm:;;\r\n"
                      "8;;;;;;;;;;;;;;;;;;Okul\xe1r v mm:;;\r\n"
                      "9;;;;;;;;;;;;;;;;;;Metoda:;Projekc\xed na;\r\n"
                      "10;;;;;;;;;;;;;;;;;;Pozorovatel\xe9:;;\r\n"
                      "11;;;;;;;;;;;;;;;;;;;;\r\n"
                      "12;;;;;;;;;;;;;;;;;;;;\r\n") +
    UnobservedDays13To27 +
    QByteArrayLiteral("28;;;;;;;;;;;;;;;;;\r\n"
                      "29;;;;;;;;;;;;;;;;;\r\n"
                      "30;;;;;;;;;;;;;;;;;\r\n"
                      "31;;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n"
                      "Suma;;;;;;;;;;;;;;;;;\r\n"
                      "Pr\xf9m.;;;;;;;;;;;;;;;;;\r\n"
                      ";;;;;;;;;;;;;;;;;\r\n");

// The same file as a spreadsheet saves it in UTF-8, with the byte order mark
// some put first or without it.
inline QByteArray asUtf8(const QByteArray &windows1250, bool byteOrderMark = false) {
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
           cp1250::decode(windows1250).toUtf8();
}
