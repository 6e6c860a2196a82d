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

// Writes the bytes to the path through a temporary file in the same directory
// that takes the path's place only once every byte is written. Nothing on
// success; otherwise the system's error text, and the file that was there
// stays as it was.
std::optional<QString> replaceFileContents(const QString &path, const QByteArray &bytes);

// What a writer of a file made piece by piece calls with each piece, in order.
using PutPiece = std::function<void(QByteArrayView)>;

// The same for bytes that `produce` hands over piece by piece (through the
// PutPiece it is given), so that a large file need not be held whole: the
// file takes the path's place only once every piece is written. After a
// failed write the rest of the pieces are passed over.
std::optional<QString> replaceFileContents(const QString &path,
                                           const std::function<void(const PutPiece &)> &produce);

// Writes the bytes to the path through a temporary file in the same directory
// that takes the path's place only once it is completely written. On a failure
// the file that was there stays as it was, and ProtokolError carries the
// system's error text.
void writeFileSafely(const QString &path, const QByteArray &bytes);
void writeFileSafely(const QString &path, const std::function<void(const PutPiece &)> &produce);
