// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the overview's module (see overviewmodule.h).
#include "overviewwindow/overviewmodule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const OverviewModule *protokol_overview_module() {
    static const OverviewModule module{PROTOKOL_BUILD, &openOverviewWindow};
    return &module;
}
