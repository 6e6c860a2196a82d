// SPDX-License-Identifier: GPL-3.0-or-later
#include "legend/legendtext.h"

#include <QStringList>

// Joins a fixed list of Czech help lines into one string, which TForm2 keeps as it is and shows
// with line feeds in place of the carriage returns.
QString legendText() {
    // Built once, on the first call.
    static const QStringList lines = {
        QStringLiteral("Při prvním spuštění  bude hlavička protokolu prázdná ."),
        QStringLiteral("Po druhé se již hlavička vyplní podle posledního uložení."),
        QStringLiteral("Kliknutím na stanici nebo čislo otevře se výběr stanice ze seznamu."),
        QStringLiteral("Sumace dat se provede kliknutím na řádku suma."),
        QStringLiteral("Data budou uložena jako CSV do adresáře kde je aplikace ."),
        QStringLiteral("Pozorvatele vyplňte ve formátu přijmení a jméno ")};
    return lines.join(u'\r');
}
