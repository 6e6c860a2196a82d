// SPDX-License-Identifier: GPL-3.0-or-later
#include "overviewwindow/overviewmodule.h"
#include "overviewwindow/overviewwindow.h"

// Creates the overview window behind a plain QWidget pointer, so callers need not know its class.
QWidget *openOverviewWindow(const QString &folder, const GridModel &sheet,
                            const std::shared_ptr<Dialogs> &dialogs, QWidget *parent) {
    return new OverviewWindow(folder, sheet, dialogs, parent);
}
