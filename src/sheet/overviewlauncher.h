// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overviewwindow/overviewmodule.h"

#include <QString>
#include <QStringList>

#include <memory>

class Dialogs;
class GridModel;
class QWidget;

// Where the form's "Přehled" opens its window: through the overview's module,
// loaded on the first opening and kept loaded, or in this process when the
// build links the window in and says so.
namespace overviewlauncher {

// The window's code is linked into this program (tests link it in).
void linkIn(decltype(&openOverviewWindow) open);

// The module's file name in a folder.
QString moduleFileName();

// The folders the module is looked for in, in this order: the program's own
// (the build tree, and a program unpacked on Windows), and the one it is
// installed in beside the program. No other place is looked at: a module is
// code the program runs.
QStringList moduleFolders();
// The folders to look in instead (for a test whose program lives elsewhere
// than the module); an empty list restores the program's own.
void setModuleFolders(const QStringList &folders);

// Opens a window, not yet shown. Throws ProtokolError with a Czech message
// when the module is missing, cannot be loaded or comes from another build.
QWidget *open(const QString &folder, const GridModel &sheet,
              const std::shared_ptr<Dialogs> &dialogs, QWidget *parent);

} // namespace overviewlauncher
