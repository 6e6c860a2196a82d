// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The command line's output: the help, the version, the overview's table and
// the lines on standard error. On Linux the texts go out in the locale's
// encoding and the table as the UTF-8 it is. On Windows the program is a
// window program, which gets no console of its own: started from one, it
// writes to its parent's console, in the console's own characters (Czech
// letters come through whatever its code page); redirected to a file or a
// pipe, it writes UTF-8, with the same line ends as on Linux.
namespace console {

enum class Stream { Output, Error };

// Writes every byte or gives the system's reason why not: the help, the
// version and the table are the run's result, and one that does not arrive
// (a full disk, a closed pipe) is a failed run.
std::optional<QString> writeText(Stream stream, const QString &text);
// The same for bytes that are UTF-8 already (the overview's table).
std::optional<QString> writeUtf8(Stream stream, const QByteArray &bytes);

} // namespace console
