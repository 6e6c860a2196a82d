// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

#include <optional>

// Whether something other than a directory is at the path: what decides
// whether saving asks before it replaces a file.
bool fileExists(const QString &path);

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
// success; otherwise the system's error text, and the file that was there
// stays as it was.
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
