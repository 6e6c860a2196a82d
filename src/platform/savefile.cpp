// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include "platform/error.h"
#include "platform/filefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Whether another program holds the file open and lets no one replace it, as
// a spreadsheet or a viewer showing it does. Windows then refuses the rename
// with a reason that names no program ("The process cannot access the
// file..."), in the system's language.
bool heldOpenElsewhere(const QString &path) {
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    }
    CloseHandle(handle);
    return false;
}
#endif

// Why the finished file could not take the place of the old one.
QString commitFailure(const QString &path, const QSaveFile &file) {
#ifdef Q_OS_WIN
    if (heldOpenElsewhere(path))
        return QStringLiteral("soubor je otevřen v jiném programu, který ho nedovolí nahradit; "
                              "zavřete ho tam a zkuste to znovu");
#else
    Q_UNUSED(path)
#endif
    return file.errorString();
}

[[noreturn]] void throwWriteError(const QString &path, const QString &systemText) {
    // The path as the system writes it: with "\\" on Windows.
    throw ProtokolError(cannotWriteFile(QDir::toNativeSeparators(path), systemText));
}

} // namespace

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

std::optional<QString> replaceFileContents(const QString &path,
                                           const std::function<void(const PutPiece &)> &produce,
                                           FileAccess access) {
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
#ifdef Q_OS_UNIX
    // Qt 6.4 makes the temporary file 0666 less the umask for a new path,
    // and gives it an existing file's mode otherwise; the commit keeps the
    // mode it has then. Set here, before any byte, the mode is the file's
    // from its first byte on. On Linux the temporary file has no name until
    // the commit (O_TMPFILE), so no one can have opened it before; where the
    // system gives it a name at once, it is empty and the mode wider for a
    // moment, and only a folder of the user's alone keeps others from it
    // then (the drafts' folder is made so).
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString failure = file.errorString();
        file.cancelWriting();
        return failure;
    }
#else
    Q_UNUSED(access)
#endif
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
        return commitFailure(path, file);
    return std::nullopt;
}

std::optional<QString> replaceFileContents(const QString &path, const QByteArray &bytes,
                                           FileAccess access) {
    return replaceFileContents(
        path, [&bytes](const PutPiece &put) { put(bytes); }, access);
}

void writeFileSafely(const QString &path, const QByteArray &bytes, FileAccess access) {
    if (const std::optional<QString> failure = replaceFileContents(path, bytes, access))
        throwWriteError(path, *failure);
}

void writeFileSafely(const QString &path, const std::function<void(const PutPiece &)> &produce) {
    if (const std::optional<QString> failure = replaceFileContents(path, produce))
        throwWriteError(path, *failure);
}
