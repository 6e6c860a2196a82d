// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class Dialogs;
class GridModel;
class QWidget;

// The overview window is built into a module of its own, which the form loads
// when the window is first opened: Qt Charts, Qt SVG and Qt Concurrent, which
// only this window uses, are then not loaded and bound at every start of the
// form. The module carries its own copy of the code it shares with the
// program, so that it needs nothing from the program but these calls.

// Opens a "Přehled pozorování" window in this process and returns it, shown
// by the caller: the module's opener, and the one a build that links the
// window in calls directly.
QWidget *openOverviewWindow(const QString &folder, const GridModel &sheet,
                            const std::shared_ptr<Dialogs> &dialogs, QWidget *parent);

// What the module gives the program.
struct OverviewModule {
    // The build the module was made in; the program takes only a module of
    // its own build, whose types are laid out as its own are.
    const char *build;
    decltype(&openOverviewWindow) open;
};

// The module's one exported function, a C name so that it is found by name
// on every system: it returns the module's OverviewModule.
inline constexpr char OverviewModuleEntry[] = "protokol_overview_module";
