// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// The one order of station numbers: the overview's rows, the table sorted by
// "Číslo" and the charts' stations all follow it.
//
// Station numbers are mostly written with leading zeros ("042"), but not
// always ("42", "1234"): in text order "1234" would come before "42". Numbers
// of digits alone therefore compare by their value, before any other text;
// equal values ("042", "42") and other texts compare by their characters'
// codes, which depends on no locale. Negative, equal or positive as a is
// before, level with or after b.
int compareStationNumbers(QStringView a, QStringView b);
