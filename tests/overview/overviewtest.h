// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/overview.h"

#include <QString>
#include <QStringList>

// What an overview gives, as the tests compare it: the CSV text, the files
// passed over with their reasons, the rows' file names.

inline QString csvText(const Overview &overview) {
    return QString::fromUtf8(overviewCsv(overview));
}

inline QStringList passedOverLines(const Overview &overview) {
    QStringList lines;
    for (const PassedOverFile &file : overview.passedOver)
        lines << file.fileName + QStringLiteral(": ") + file.reason;
    return lines;
}

inline QStringList rowFileNames(const Overview &overview) {
    QStringList names;
    for (const OverviewRow &row : overview.rows)
        names << row.fileName;
    return names;
}

inline const QString CsvHeader =
    QStringLiteral("soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q\n");
