// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocollayout.h"

namespace protocolfile {

QString restoredHeaderValue(QString line) {
    for (int i = 1; i < HeaderValueField; ++i) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0)
            break;
        line.remove(0, semicolon + 1);
    }
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon >= 0)
        line.remove(semicolon, 1);
    return line;
}

} // namespace protocolfile
