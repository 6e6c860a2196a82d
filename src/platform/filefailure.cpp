// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filefailure.h"

#include "platform/czechqt.h"
#include "platform/visibletext.h"

namespace {

QString cannot(const QString &shownFile, const QString &verb, const QString &reason) {
    return QStringLiteral("Soubor „%1“ nelze %2: %3").arg(visibleText(shownFile), verb, reason);
}

} // namespace

QString cannotLoadFile(const QString &shownFile, const QString &reason) {
    return cannot(shownFile, QStringLiteral("načíst"), reason);
}

QString cannotReadFile(const QString &shownFile, const QString &reason) {
    return cannot(shownFile, QStringLiteral("přečíst"), reason);
}

QString cannotWriteFile(const QString &shownFile, const QString &systemText) {
    return cannot(shownFile, QStringLiteral("zapsat"), czechSystemText(systemText));
}

QString cannotSaveIntoFile(const QString &what, const QString &shownFile) {
    return QStringLiteral("%1 nelze uložit do souboru „%2“").arg(what, visibleText(shownFile));
}

QString symbolicLinkRefusal() {
    return QStringLiteral(
        "je to symbolický odkaz a Protokol do odkazu nezapisuje, aby nepřepsal "
        "soubor, na který odkaz ukazuje; odkaz odstraňte, nebo zvolte jiné místo");
}
