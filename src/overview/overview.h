// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overview/international.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The observer's archive at a glance: one row per protocol file of a folder,
// with the month's observation days and the means of the twelve summed
// columns. The files are read as "Oprava" reads them and never changed.

// The summed columns of the grid, 3 ("g") to 14 ("Q"), in the grid's order.
inline constexpr int OverviewFirstColumn = 3;
inline constexpr int OverviewMeanCount = 12;

struct OverviewRow {
    QString fileName;      // the entry's name in the folder
    QString stationName;   // header value 1, as the file has it
    QString stationNumber; // header value 2, as the file has it
    int year = 0;          // header value 6
    int month = 0;         // header value 5, 1 to 12
    // Day rows with a filled hour cell ("U"), shaded rows included, as the
    // summation counts them.
    int days = 0;
    // Mean of grid column OverviewFirstColumn + i over its filled cells on
    // observation days; nothing where there are none.
    std::array<std::optional<double>, OverviewMeanCount> means;
    // Day rows, shaded ones included, whose numbers break a rule of
    // rowchecks: those the form marks.
    int impossibleDays = 0;
    std::optional<InternationalComparison>
        international; // set when the overview was read with a series
};

// A ".csv" entry of the folder that gave no row, and why (in Czech).
struct PassedOverFile {
    QString fileName;
    QString reason;
};

struct Overview {
    std::vector<OverviewRow> rows; // ordered by year, month, station number
    std::vector<PassedOverFile> passedOver;
    int filesRead = 0;          // ".csv" entries looked at
    bool cancelled = false;     // reading stopped on request; rows are partial
    bool international = false; // read with a series: the table has isn and k
};

// Called after each file with the number done and the number in all.
using OverviewProgress = std::function<void(int done, int total)>;

// Reads every ".csv" entry of the folder (extension as the start-up header
// restore matches it), one after another. Throws ProtokolError when the
// folder itself cannot be read. Setting *cancel stops between two files.
// With a series, each row also gets its month's comparison with the
// international number (OverviewRow::international).
Overview readOverview(const QString &folder, const OverviewProgress &progress = {},
                      const std::atomic<bool> *cancel = nullptr,
                      const InternationalSeries *series = nullptr);

// The table as UTF-8 CSV: a header row
// "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q",
// commas, a decimal point, means at full precision, empty where missing.
// Read with a series, two more columns: "isn", the mean international number
// over the days compared, and "k", their coefficient.
QByteArray overviewCsv(const Overview &overview);

// The same table handed over a row at a time (the header row first), for a
// writer that need not hold it whole.
void writeOverviewCsv(const Overview &overview, const std::function<void(QByteArrayView)> &put);
