// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/controls.h"
#include "common/formfixture.h"
#include "common/formstate.h"
#include "common/protocolfiles.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"

#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <array>

// The files and the month the form's save, "Oprava" and start-up tests share.

// Columns 1 to 16 of a grid row as the file holds them, each followed by
// ";": the given texts first, the rest empty.
inline QByteArray rowCells(const QList<QByteArray> &texts) {
    QByteArray out;
    for (const QByteArray &text : texts)
        out += text + ';';
    return out + QByteArray(16 - texts.size(), ';');
}

// A protocol file put together here byte by byte in Windows-1250, laid out
// the way the program saves one; by default the sheet of a fresh start.
struct ProtocolBytes {
    std::array<QByteArray, ProtocolHeader::FieldCount> header{
        QByteArray(), "000",        QByteArray(), QByteArray(),    "1", "2018", "Refraktor",
        QByteArray(), QByteArray(), QByteArray(), "Projekc\xed na"};
    int days = 31;
    // Columns 1 to 16 of days 1 to 31 (see rowCells); empty for none.
    std::array<QByteArray, 31> dayCells{};
    QByteArray sumCells;
    QByteArray averageCells;

    QList<QByteArray> lines() const {
        const QByteArray *const labels = HeaderLabelBytes;
        const auto cells = [](const QByteArray &c) { return c.isEmpty() ? rowCells({}) : c; };
        QList<QByteArray> out;
        out << "Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;\xc8.Poz.;Pozn\xe1mka;";
        out << ";h;m;;;;;;;;rS;rJ;;;;;;";
        for (int day = 1; day <= 31; ++day)
            out << (day <= days ? QByteArray::number(day) : QByteArray()) + ';' +
                       cells(dayCells[day - 1]);
        out << QByteArray(17, ';');
        out << "Suma;" + cells(sumCells);
        out << "Pr\xf9m.;" + cells(averageCells);
        out << QByteArray(17, ';');
        for (int n = 1; n <= 21; ++n) {
            QByteArray part;
            if (n <= 11)
                part = labels[n - 1] + ';' + header[n - 1] + ';';
            else if (n == 12)
                part = "Pozorovatel\xe9:;" + header[n - 1] + ';';
            else if (n <= 20)
                part = ';' + header[n - 1] + ';';
            else
                part = ";";
            out[n - 1] += ';' + part;
        }
        return out;
    }

    QByteArray bytes() const { return lines().join("\r\n") + "\r\n"; }
};

inline QString replaceQuestion(const QString &name) {
    return QStringLiteral("question: Soubor  ") + name +
           QStringLiteral("  již existuje.   Přepsat ? ");
}

inline QString openDialog(const TForm1 &form) {
    return QStringLiteral("open: Soubory CSV|*.csv|") + form.protocolFolder();
}

// A month of April 2023 with Czech letters in every text field of the header
// and in every remark; every day observed.
inline ProtocolHeader czechHeader() {
    ProtocolHeader h;
    h.values = {QStringLiteral("Lidová hvězdárna Žďár"),
                QStringLiteral("Ž42"),
                QStringLiteral("Náměstí Míru 1 Třebíč"),
                QStringLiteral("tel. 568 111 222 – hvězdárna@třebíč.cz"),
                QStringLiteral("4"),
                QStringLiteral("2023"),
                QStringLiteral("Refraktor – čočkový"),
                QStringLiteral("80 průměr"),
                QStringLiteral("1200 ohnisko"),
                QStringLiteral("25 okulár"),
                QStringLiteral("Projekcí na průměr 25 cm"),
                QStringLiteral("Řehoř Šťastný"),
                QStringLiteral("Dvořáková Jiřina"),
                QStringLiteral("Nováček Ondřej"),
                QStringLiteral("Ďurišová Ťána"),
                QStringLiteral("Úlehla Ůdolní"),
                QStringLiteral("Čížek Žaneta"),
                QStringLiteral("Kříž Ludmila"),
                QStringLiteral("Šimáčková Ilona"),
                QStringLiteral("Žďárský Tomáš")};
    return h;
}

inline QString observation(int column, int day) {
    switch (column) {
    case 1:
        return QString::number(7 + day % 10);
    case 2:
        return QString::number(day % 60);
    case 15:
        return QString::number(day % 9 + 1);
    case 16:
        return QStringLiteral("oblačno, slabý opar – den %1").arg(day);
    default:
        return QString::number(day * column % 13);
    }
}

inline void fillCzechMonth(FormFixture &fx) {
    fx.form->sheet().setHeader(czechHeader());
    // The month is set the way the user changes it, so the day rows follow.
    control<QComboBox>(fx.form, "ComboBox1")->setFocus();
    chooseMonthAsIs(fx.form);
    for (int day = 1; day <= 30; ++day) {
        for (int column = 1; column < GridModel::ColumnCount; ++column)
            fx.cells().setText(column, day + 1, observation(column, day));
    }
}

// "Oprava" over a sheet with a month typed in and summed, the typed month let
// go; the file is chosen in the dialog, or the dialog cancelled when it is
// empty. The sheet as it was before.
inline QStringList reopenOverATypedMonth(FormFixture &fx, const QString &file) {
    fillCzechMonth(fx);
    clickGrid(fx.form);
    const QStringList before = sheetState(*fx.form);
    if (!file.isEmpty())
        fx.dialogs->files = {fx.path(file)};
    fx.dialogs->choices = {Dialogs::Choice::No};
    control<QPushButton>(fx.form, "Oprava")->click();
    return before;
}

// The sheet of a fresh start with the three observed days of fillThreeDays,
// and the sums that the program writes for them.
inline ProtocolBytes threeDaysFile() {
    ProtocolBytes file;
    file.dayCells[0] = rowCells({"8", "30", "2"});
    file.dayCells[1] = rowCells({"9"});
    file.dayCells[2] = rowCells({"10", "", "4"});
    file.sumCells =
        rowCells({"", "", "6", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "N=3"});
    file.averageCells = rowCells(
        {"", "", "3,0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "9,7%"});
    return file;
}
