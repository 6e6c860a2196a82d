// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include "platform/error.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void throwWriteError(const QString &path, const QString &systemText) {
    throw ProtokolError(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(path, systemText));
}

} // namespace

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

std::optional<QString> replaceFileContents(const QString &path,
                                           const std::function<void(const PutPiece &)> &produce) {
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure half-way would
    // leave a damaged protocol where a good one was.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that every write reaches the system here and a failure
    // is seen as it happens. Buffered, the bytes would only be written by
    // commit(), and Qt 6.4's commit() ignores a failure of that last write:
    // it would rename a cut-off file over the good one and report success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    std::optional<QString> failure;
    const auto writeOut = [&file, &failure](QByteArrayView bytes) {
        qint64 written = 0;
        while (!failure && written < bytes.size()) {
            // A write cut short (the disk full, a file-size limit) is tried
            // on: the next write then fails with the system's reason.
            const qint64 n = file.write(bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                failure = file.errorString();
            else
                written += n;
        }
    };
    // Small pieces are gathered, so that a table of many short rows is not
    // one system call a row.
    constexpr qsizetype Gathered = 64 * 1024;
    QByteArray pending;
    produce([&](QByteArrayView piece) {
        if (failure)
            return;
        if (pending.size() + piece.size() > Gathered) {
            writeOut(pending);
            pending.clear();
        }
        if (piece.size() >= Gathered)
            writeOut(piece);
        else
            pending += piece;
    });
    writeOut(pending);
    if (failure) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> replaceFileContents(const QString &path, const QByteArray &bytes) {
    return replaceFileContents(path, [&bytes](const PutPiece &put) { put(bytes); });
}

void writeFileSafely(const QString &path, const QByteArray &bytes) {
    if (const std::optional<QString> failure = replaceFileContents(path, bytes))
        throwWriteError(path, *failure);
}

void writeFileSafely(const QString &path, const std::function<void(const PutPiece &)> &produce) {
    if (const std::optional<QString> failure = replaceFileContents(path, produce))
        throwWriteError(path, *failure);
}
