// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"
#include "protocol/header.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Start-up restores the header from the protocol file saved last in the
// program's directory.

// Whether an entry counts as a protocol file: its extension, from the last "."
// on, is ".csv" in any case of the letters a to z.
bool hasProtocolExtension(QStringView name);

// The order in which the protocol files of a directory are listed, whatever
// the file system's or the locale's order: letter case ignored and, among
// names equal that way, upper case first.
bool listedBefore(const QString &a, const QString &b);

// The names of the protocol files in the directory, entries of every kind
// (directories, hidden ones) included, newest first. Times compare at
// two-second steps; among equal times the entry listed first comes first, and
// the listing is in name order, letter case ignored and, among names equal
// that way, upper case first.
QStringList protocolFilesNewestFirst(const QString &directory);

// The header value of a line as the start-up reader cuts it: 19 times the
// text up to and including the first ";" is taken off the front, then the
// first ";" left is taken out. A line without ";" stays whole.
QString restoredHeaderValue(QString line);

// The 20 header values from the next 20 lines of an open device, decoded in
// the encoding given (lines missing at its end give empty values); nothing
// when a read fails or one of the lines is longer than MaxLineBytes
// (textlines.h). The device stands where the text begins, after any byte
// order mark (protocolStart, protocoltext.h).
std::optional<ProtocolHeader> readHeaderLines(QIODevice &device,
                                              TextEncoding encoding = TextEncoding::Windows1250);

// The header of the first of the named entries of the directory that is a
// readable protocol file; entries that are gone since they were listed, are
// no file, cannot be read, are no protocol (protocoltext.h) or have a line
// too long are passed over. A protocol saved as UTF-8 is read as UTF-8.
std::optional<ProtocolHeader> readFirstHeader(const QString &directory, const QStringList &names);

// The 20 header values from the first 20 lines of the newest protocol file
// that is a readable file (lines missing at its end give empty values), read
// as UTF-8 when it was saved so (protocoltext.h).
// Entries that are no file, cannot be read, are no protocol or have a line
// longer than MaxLineBytes among the 20 are passed over for the next newest.
// Nothing when there is none; it never throws.
std::optional<ProtocolHeader> readLastHeader(const QString &directory);
