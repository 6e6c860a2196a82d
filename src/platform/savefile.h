// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

#include <optional>

// Whether something other than a directory is at the path: what decides
// whether saving asks before it replaces a file.
bool fileExists(const QString &path);

// Whether the path's last component is a symbolic link (on Windows also a
// junction; a ".lnk" shortcut is an ordinary file there). Nothing is
// written at such a path: a link the user made on purpose, into a synced
// folder say, would become a local copy if it were replaced, and the file it
// leads to would be overwritten if it were followed. A folder above the file
// that is a link is no matter.
bool isSymbolicLink(const QString &path);

// Who may read a file written. The user's documents (protocols, the page,
// tables) are as open as the user's umask makes new files; a file that holds
// the user's own data for the program alone is the user's only (0600 on
// POSIX), from before its first byte on, whatever the umask and whatever mode
// an older file at the path had. Windows has no such bits: there both are the
// same.
enum class FileAccess {
    AsUmaskAllows,
    OwnerOnly,
};

// Writes the bytes to the path through a temporary file in the same directory
// that takes the path's place only once every byte is written. Nothing on
// success; otherwise the system's error text (symbolicLinkRefusal() for a
// link at the path), and the file that was there stays as it was. The
// temporary file is made without following any link and named by
// temporaryFileName(); the rename puts it in place of whatever is at the path
// then, never writing through a link.
std::optional<QString> replaceFileContents(const QString &path, const QByteArray &bytes,
                                           FileAccess access = FileAccess::AsUmaskAllows);

// What a writer of a file made piece by piece calls with each piece, in order.
using PutPiece = std::function<void(QByteArrayView)>;

// The same for bytes that `produce` hands over piece by piece (through the
// PutPiece it is given), so that a large file need not be held whole: the
// file takes the path's place only once every piece is written. After a
// failed write the rest of the pieces are passed over.
std::optional<QString> replaceFileContents(const QString &path,
                                           const std::function<void(const PutPiece &)> &produce,
                                           FileAccess access = FileAccess::AsUmaskAllows);

// Writes the bytes to the path through a temporary file in the same directory
// that takes the path's place only once it is completely written. On a failure
// the file that was there stays as it was, and ProtokolError carries the
// system's error text.
void writeFileSafely(const QString &path, const QByteArray &bytes,
                     FileAccess access = FileAccess::AsUmaskAllows);
void writeFileSafely(const QString &path, const std::function<void(const PutPiece &)> &produce);

// The name of a temporary file of the writer's own for a file of that name
// (".201801_000.csv.protokol-Ab3xZ9.tmp"), a new one at each call.
QString temporaryFileName(const QString &fileName);

// The name of the file that a temporary file of the writer's own was to
// replace, or nothing for any other name: the one test of whether a file
// left in a folder is one of ours.
std::optional<QString> replacedFileName(QStringView temporaryName);

// Puts a finished temporary file in the place of the file it was to replace,
// under the same rule as every write: a link at the path is refused, and the
// rename replaces what is there without following it. Nothing on success;
// otherwise the reason, and both files stay as they were.
std::optional<QString> finishReplacement(const QString &temporaryPath, const QString &path);
