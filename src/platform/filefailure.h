// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The sentences that tell the user a file could not be read or written, all
// worded here. Each names the file as its caller shows it: the readers and
// the station list by the file's name, a file replaced whole by its path as
// the system writes it (writeFileSafely), the page image by the path it was
// given; its control characters are shown as escapes (visibleText). The
// reason, where there is one, follows as the caller has it.

// "Soubor „x“ nelze načíst: <reason>": a protocol or the file of the
// international number was not taken in.
QString cannotLoadFile(const QString &shownFile, const QString &reason);

// "Soubor „x“ nelze přečíst: <reason>": the station list was not read.
QString cannotReadFile(const QString &shownFile, const QString &reason);

// "Soubor „x“ nelze zapsat: <reason>": the system's reason as Qt gives it,
// put in Czech where Qt has not (czechSystemText).
QString cannotWriteFile(const QString &shownFile, const QString &systemText);

// "<what> nelze uložit do souboru „x“", without a reason: the page image.
QString cannotSaveIntoFile(const QString &what, const QString &shownFile);

// The reason a file is not written where a symbolic link is (savefile.h's
// isSymbolicLink), for the sentences above: it says why and what to do.
QString symbolicLinkRefusal();
