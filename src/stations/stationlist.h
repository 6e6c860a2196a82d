// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The station list conversion: a station list "stanice.txt" (pairs of lines, a
// code line and a label line) becomes "STAN.txt", one assignment line per table
// cell, stanice[<pair>,1]:='<code>'; and stanice[<pair>,2]:='<label>';.

// Pairs after this one are ignored.
inline constexpr int StationListMaxPairs = 150;

// The conversion itself, bytes in and bytes out, both Windows-1250 and copied
// unchanged. Input lines end at LF (a CR before the LF belongs to the line
// end); output lines end with CR LF.
QByteArray convertStationList(const QByteArray &stationList);

// Reads the whole input file, then replaces the output file in one step: a
// failed write leaves the previous output as it was. Throws ProtokolError with
// the system's text when the input cannot be read (the output is then not
// touched) or the output cannot be written.
void convertStationListFile(const QString &inputPath, const QString &outputPath);

// The tool as the program runs it: "stanice.txt" into "STAN.txt", both in
// the given directory.
void convertStationListInDirectory(const QString &directory);
