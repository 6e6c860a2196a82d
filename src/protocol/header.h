// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

// The twenty header fields of a protocol, each the text of one control, in the
// order the protocol file stores them.
struct ProtocolHeader {
    enum Field {
        StationName,    // Edit1
        StationNumber,  // Edit2
        StationAddress, // Edit3
        Contact,        // Edit4
        Month,          // ComboBox1
        Year,           // Edit5
        Instrument,     // ComboBox2
        Aperture,       // Edit9
        FocalLength,    // Edit7
        Eyepiece,       // Edit8
        Method,         // Edit10
        Observer1,      // Edit18 ... Observer9: Edit26
        Observer9 = Observer1 + 8,
        FieldCount
    };
    std::array<QString, FieldCount> values;

    const QString &operator[](Field f) const { return values[f]; }
    QString &operator[](Field f) { return values[f]; }
    bool operator==(const ProtocolHeader &other) const = default;
};

// The captions of the labels beside the header fields StationName to Method
// (Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label13, Label8,
// Label9, Label10), as the form shows them; the file and the page repeat them.
// The observers have no label of their own.
struct HeaderLabels {
    static constexpr int Count = ProtocolHeader::Method + 1;
    std::array<QString, Count> captions;

    const QString &operator[](ProtocolHeader::Field f) const { return captions[f]; }
    QString &operator[](ProtocolHeader::Field f) { return captions[f]; }
    static constexpr bool hasLabel(int field) { return field >= 0 && field < Count; }
};

// The label captions exactly as the form shows them, blanks included.
extern const HeaderLabels FormHeaderLabels;

// The field's name for a screen reader: its label's caption without the
// blanks and the colon the form lays out with ("Hvězdárna (stanice)", "Za
// měsíc"), and "Pozorovatel 1" to "Pozorovatel 9" for the observers, whose
// labels say only "č.1" to "č.9". No two are alike.
QString headerFieldName(ProtocolHeader::Field field);

// The header of a form that has just been started: station number "000",
// month "1", year "2018", instrument "Refraktor", method "Projekcí na".
ProtocolHeader startHeader();
