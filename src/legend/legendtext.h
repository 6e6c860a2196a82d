// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The legend's six lines, joined by one carriage return each, with nothing
// after the last: 334 characters, kept exactly, blanks included.
QString legendText();
