// SPDX-License-Identifier: GPL-3.0-or-later
// An overview module of another build: its entry is there, its build is not
// the program's. The program must refuse to call into it.
#include "overviewwindow/overviewmodule.h"

#include <QtGlobal>

namespace {

QWidget *neverCalled(const QString &, const GridModel &, const std::shared_ptr<Dialogs> &,
                     QWidget *) {
    qFatal("the program called into an overview module of another build");
    return nullptr;
}

} // namespace

extern "C" Q_DECL_EXPORT const OverviewModule *protokol_overview_module() {
    static const OverviewModule module{"0.0.0 another build", &neverCalled};
    return &module;
}
