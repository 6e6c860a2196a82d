// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/overviewlauncher.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Opens the overview window through a function pointer that is either linked into the program or
// fetched from a library at run time. A linked pointer wins; otherwise the folders are searched,
// the library is resolved and its build compared, and the pointer it hands over is kept for later
// openings. The three variables here are shared by the whole process and have no lock. Failures on
// the loading path leave as ProtokolError.
decltype(&openOverviewWindow) linkedOpen = nullptr;
decltype(&openOverviewWindow) loadedOpen = nullptr;
QStringList chosenFolders;

QString cannotOpen(const QString &reason) {
    return QStringLiteral("Přehled pozorování nelze otevřít: %1").arg(reason);
}

// Loads the module once; the library stays loaded, as its windows run its
// code.
decltype(&openOverviewWindow) loadModule() {
    if (loadedOpen)
        return loadedOpen;
    const QStringList folders = overviewlauncher::moduleFolders();
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(overviewlauncher::moduleFileName());
        // The first folder with such a file decides: if that library then fails to load, later
        // folders are not tried.
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    QStringList shown;
    for (const QString &folder : folders)
        shown << QStringLiteral("„%1“").arg(QDir::toNativeSeparators(folder));
    if (path.isEmpty())
        throw ProtokolError(cannotOpen(
            QStringLiteral("chybí jeho knihovna „%1“ (hledána v %2).")
                .arg(overviewlauncher::moduleFileName(), shown.join(QStringLiteral(" a ")))));
    // Destroying a QLibrary does not unload it, so the pointer kept below outlives this local
    // object.
    QLibrary library(path);
    const auto entry =
        reinterpret_cast<const OverviewModule *(*)()>(library.resolve(OverviewModuleEntry));
    if (!entry)
        throw ProtokolError(
            cannotOpen(QStringLiteral("jeho knihovnu „%1“ nelze načíst: %2")
                           .arg(QDir::toNativeSeparators(path), library.errorString())));
    const OverviewModule *module = entry();
    // The null tests must come first, as the comparison reads through module; qstrcmp counts a
    // null build as different.
    if (!module || !module->open || qstrcmp(module->build, PROTOKOL_BUILD) != 0)
        throw ProtokolError(
            cannotOpen(QStringLiteral("knihovna „%1“ patří k jinému sestavení programu; "
                                      "program je třeba nainstalovat znovu.")
                           .arg(QDir::toNativeSeparators(path))));
    // Set only after every check, so a failed opening searches again next time.
    loadedOpen = module->open;
    return loadedOpen;
}

} // namespace

void overviewlauncher::linkIn(decltype(&openOverviewWindow) open) {
    linkedOpen = open;
}

QString overviewlauncher::moduleFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("protokol_overview.dll");
#else
    return QStringLiteral("protokol_overview.so");
#endif
}

QStringList overviewlauncher::moduleFolders() {
    if (!chosenFolders.isEmpty())
        return chosenFolders;
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.path()};
    const QString installed =
        QDir::cleanPath(program.filePath(QStringLiteral(PROTOKOL_MODULE_DIR_FROM_PROGRAM)));
    // If the relative path leads back to the program's folder, it is listed once.
    if (!folders.contains(installed))
        folders << installed;
    return folders;
}

// Has no effect on opening once a module is loaded.
void overviewlauncher::setModuleFolders(const QStringList &folders) {
    chosenFolders = folders;
}

QWidget *overviewlauncher::open(const QString &folder, const GridModel &sheet,
                                const std::shared_ptr<Dialogs> &dialogs, QWidget *parent) {
    const auto open = linkedOpen ? linkedOpen : loadModule();
    return open(folder, sheet, dialogs, parent);
}
