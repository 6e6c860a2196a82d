// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/error.h"

// Ends error texts for display; only the last character counts, so "Proč?" becomes "Proč?." and an
// empty message ".".
QString errorReportText(const QString &message) {
    if (message.endsWith(u'.'))
        return message;
    return message + u'.';
}
