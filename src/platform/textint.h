// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>

// Text to a 32-bit integer, the way every month, year and grid value is read:
// leading blanks, an optional "+" or "-", then decimal digits or a hexadecimal
// number after "$" or "0x". Anything else, the empty text and numbers outside
// the 32-bit signed range throw ProtokolError with
// "'<text>' is not a valid integer value".
int textToInt(const QString &text);

// The same rule without the throw, for callers that report the failure in
// their own words.
bool tryTextToInt(const QString &text, int &value);

// The same rule on a field's raw bytes, which need no decoding first: every
// character the rule takes is ASCII, and no byte of another character, in
// Windows-1250 or in UTF-8, is.
bool tryTextToInt(QLatin1StringView text, int &value);

QString invalidIntegerMessage(const QString &text);
