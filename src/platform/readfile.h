// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way the program reads a file: protocols ("Oprava", the start-up
// header, the overview), drafts, the station list, and the check of the
// overview's output. Only a regular file is opened: a named pipe would wait
// for a writer that may never come, and a device could be read without end.
// A file larger than the reader's limit is refused, its size looked at
// before reading and again after (the file may have grown meanwhile), so no
// file costs more memory than the limit.

// Why a file was not read.
enum class ReadFailure {
    Missing,      // nothing at the path
    DanglingLink, // a symbolic link to where nothing is
    LinkLoop,     // links that lead round to themselves, or too many of them
    Directory,    // a folder
    NotRegular,   // a pipe, a device, a socket
    CannotOpen,   // the system refused to open it, or to look at it
    CannotRead,   // the system failed while reading it
    TooLarge,     // more bytes than the reader takes
};

struct ReadError {
    ReadFailure cause = ReadFailure::Missing;
    // The system's own words in Czech (czechSystemText), for CannotOpen and
    // CannotRead; empty otherwise.
    QString systemText;
    // The limit the file went over, for TooLarge.
    qint64 limit = 0;
    // Where the link points, for DanglingLink (empty when it cannot be told).
    QString linkTarget;

    // The one Czech text of the cause, ended by a full stop, that a message
    // naming the file puts after it: "Soubor „x“ nelze načíst: <text>".
    QString text() const;
};

// How much of a file is wanted.
enum class ReadExtent {
    // The whole file, which must not be larger than the limit.
    Whole,
    // At most the first `limit` bytes; a larger file is no failure, its rest
    // is left unread.
    Prefix,
};

// Reads the file at the path into `bytes`, whose allocation is reused (a
// reader of many files keeps one buffer). Nothing on success; the cause
// otherwise, with `bytes` then empty. `complete` (when given) tells whether
// the bytes are all of the file, which for a prefix they need not be.
std::optional<ReadError> readRegularFile(const QString &path, qint64 limit, QByteArray &bytes,
                                         ReadExtent extent = ReadExtent::Whole,
                                         bool *complete = nullptr);

// The one reason for a file with no bytes at all, for every reader that
// takes no such file (the protocols, the international number, a draft),
// worded as ReadError::text() is: "Soubor „x“ nelze načíst: <reason>".
QString emptyFileReason();
