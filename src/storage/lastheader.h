// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dirlisting.h"
#include "protocol/header.h"
#include "storage/protocolcodec.h"
#include "storage/protocollayout.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// Start-up restores the header from the protocol file saved last in the
// program's directory.

// Whether an entry counts as a protocol file: its extension, from the last "."
// on, is ".csv" in any case of the letters a to z.
bool hasProtocolExtension(QStringView name);

// The order in which the protocol files of a directory are listed, whatever
// the file system's or the locale's order: letter case ignored and, among
// names equal that way, upper case first.
bool listedBefore(const QString &a, const QString &b);

// The start-up header of a parsed protocol: protocolfile::restoredHeaderValue
// of the line of each header field (lines missing at its end give empty
// values).
ProtocolHeader restoredHeader(const ParsedProtocol &protocol);

// The 20 header values from the first 20 lines of the newest protocol file
// that is a readable file (lines missing at its end give empty values), read
// as UTF-8 when it was saved so (protocoltext.h).
// Entries that are no file, cannot be read, are no protocol or have a line
// longer than MaxLineBytes among the 20 are passed over for the next newest.
// Nothing when there is none; it never throws.
std::optional<ProtocolHeader> readLastHeader(const QString &directory);
// The same over the directory's entries as a listing of it found them
// (names and times); the entries that are no protocol files by their name
// are passed over.
std::optional<ProtocolHeader> readLastHeader(const QString &directory,
                                             std::vector<TimedEntry> entries);
