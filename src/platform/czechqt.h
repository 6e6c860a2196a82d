// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes Qt's own texts Czech like the rest of the program: the translation of
// Qt's dialogs and buttons and of its wording of the system's errors ("No
// space left on device"), and Czech as the default locale, which names file
// types and formats what Qt's dialogs show. The protocol's numbers never go
// through QLocale; they keep their own rules. Call once the application
// object exists; an application object made after an earlier one was
// destroyed needs the call again.
void useCzechForQt();

// The system's reason for a failed file operation (an errno value) in Czech.
// Qt translates only a few (no permission, no such file, no space, too many
// open files); the others a user meets with files (a name too long, a
// read-only file system, a quota, a link loop, a folder in the way...) are
// worded here. Any other comes in the system's own words. POSIX only: on
// Windows a file's failure is worded by the system itself, in the language
// it was installed in.
QString systemErrorText(int error);

// The text Qt gives for a file's failure (QFileDevice::errorString, which is
// the system's reason as qt_error_string words it) in Czech where
// systemErrorText has Czech words for that reason; any other text as it is.
QString czechSystemText(const QString &qtText);
