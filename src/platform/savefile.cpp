// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include "platform/error.h"
#include "platform/filefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <string>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A temporary file is named ".<name>.protokol-XXXXXX.tmp": hidden where the
// system hides names with a leading dot, and in a form no file of the user's
// takes, so that the start-up may remove what a killed save left behind
// without ever touching a file of the user's (a "201801_000.csv.backup").
const QString TemporaryInfix = QStringLiteral(".protokol-");
const QString TemporarySuffix = QStringLiteral(".tmp");
constexpr int TemporaryRandomLength = 6;
const QLatin1StringView
    TemporaryAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

// What Qt's QSaveFile says of a directory at the path, in Qt's Czech
// translation: the program showed it before it wrote its files itself.
QString refersToDirectory() {
    return QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
}

// The text Qt's QSaveFile gives for this, which the program showed before
// it wrote its files itself; Qt's Czech translation has it.
QString notWritable(const QString &path) {
    return QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(path);
}

bool isTemporaryCharacter(QChar c) {
    return c.unicode() < 128 && TemporaryAlphabet.contains(c);
}

// Hands the pieces `produce` makes to `writeOut`, small ones gathered, so
// that a table of many short rows is not one system call a row. Once a
// write has failed, the rest is passed over.
void gatherPieces(const std::function<void(const PutPiece &)> &produce,
                  const std::function<void(QByteArrayView)> &writeOut,
                  const std::optional<QString> &failure) {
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
}

// Writes the bytes whole through `writeSome`, which writes what it can and
// says how much (0 or less on a failure, whose text `lastError` gives). A
// write cut short (the disk full, a file-size limit) is tried on: the next
// write then fails with the system's reason.
void writeWhole(QByteArrayView bytes, const std::function<qint64(const char *, qint64)> &writeSome,
                const std::function<QString()> &lastError, std::optional<QString> &failure) {
    qint64 written = 0;
    while (!failure && written < bytes.size()) {
        const qint64 n = writeSome(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            failure = lastError();
        else
            written += n;
    }
}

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

QString systemText(DWORD error) {
    return qt_error_string(static_cast<int>(error));
}

std::wstring nativePath(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// The temporary file, made in the path's folder under a name that was not
// there (CREATE_NEW: nothing at the name is opened, a link least of all),
// held by this program alone until it is closed. Its handle, or
// INVALID_HANDLE_VALUE with the reason.
HANDLE makeTemporary(const QString &path, QString &temporary, QString &failure) {
    const QFileInfo info(path);
    const QDir folder(info.path());
    // Another name is tried only where one was taken: six random letters
    // make that rare.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder.filePath(temporaryFileName(info.fileName()));
        const HANDLE handle = CreateFileW(nativePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            failure = systemText(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    failure = systemText(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The temporary file is written, flushed to the disk and moved over the
// path with MoveFileEx, which replaces whatever is at the path, a link
// planted there since the look included, and never writes through it. The
// files have no mode bits here: the folder's permissions are the file's.
std::optional<QString> replaceThroughTemporary(const QString &path,
                                               const std::function<void(const PutPiece &)> &produce,
                                               FileAccess) {
    if (isSymbolicLink(path))
        return symbolicLinkRefusal();
    const QFileInfo old(path);
    if (old.isDir())
        return refersToDirectory();
    if (old.exists() && !old.isWritable())
        return notWritable(path);
    QString temporary;
    QString openFailure;
    const HANDLE handle = makeTemporary(path, temporary, openFailure);
    if (handle == INVALID_HANDLE_VALUE)
        return openFailure;
    std::optional<QString> failure;
    gatherPieces(
        produce,
        [&](QByteArrayView bytes) {
            writeWhole(
                bytes,
                [handle](const char *data, qint64 size) -> qint64 {
                    // WriteFile takes at most a DWORD at a time.
                    const DWORD some = static_cast<DWORD>(std::min<qint64>(size, 1 << 30));
                    DWORD written = 0;
                    return WriteFile(handle, data, some, &written, nullptr) ? written : -1;
                },
                [] { return systemText(GetLastError()); }, failure);
        },
        failure);
    if (!failure && !FlushFileBuffers(handle))
        failure = systemText(GetLastError());
    if (!CloseHandle(handle) && !failure)
        failure = systemText(GetLastError());
    if (!failure && !MoveFileExW(nativePath(temporary).c_str(), nativePath(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // Another program that holds the file open and lets no one replace
        // it, as a spreadsheet or a viewer showing it does, makes Windows
        // refuse with a reason that names no program, in the system's
        // language.
        failure = heldOpenElsewhere(path)
                      ? QStringLiteral("soubor je otevřen v jiném programu, který ho nedovolí "
                                       "nahradit; zavřete ho tam a zkuste to znovu")
                      : systemText(error);
    }
    if (failure)
        DeleteFileW(nativePath(temporary).c_str());
    return failure;
}

#else

QString systemText(int error) {
    return qt_error_string(error);
}

// The temporary file, made in the path's folder under a name that was not
// there (O_EXCL: nothing at the name is opened, a link least of all), with
// the mode the file is to have before its first byte: an older file's, or
// what the umask leaves of 0666, or the owner's alone. Its descriptor, or
// -1 with the reason.
int makeTemporary(const QString &path, FileAccess access, const struct stat *old,
                  QByteArray &temporary, QString &failure) {
    const QFileInfo info(path);
    const QDir folder(info.path());
    const mode_t created = access == FileAccess::OwnerOnly ? 0600 : 0666;
    int fd = -1;
    // Another name is tried only where one was taken: six random letters
    // make that rare.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(folder.filePath(temporaryFileName(info.fileName())));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    created);
        if (fd < 0 && errno != EEXIST) {
            failure = systemText(errno);
            return -1;
        }
    }
    if (fd < 0) {
        failure = systemText(EEXIST);
        return -1;
    }
    // fchmod on the descriptor: the file that was made, whatever the name
    // leads to meanwhile. The umask never narrows the owner's own 0600.
    const std::optional<mode_t> mode = access == FileAccess::OwnerOnly ? mode_t(0600)
                                       : old ? std::optional<mode_t>(old->st_mode & 0777)
                                             : std::nullopt;
    if (mode && ::fchmod(fd, *mode) != 0) {
        failure = systemText(errno);
        ::close(fd);
        ::unlink(temporary.constData());
        return -1;
    }
    return fd;
}

// The temporary file is written, synced to the disk and renamed over the
// path. The rename replaces whatever is at the path, a link planted there
// since the look included, and never writes through it.
std::optional<QString> replaceThroughTemporary(const QString &path,
                                               const std::function<void(const PutPiece &)> &produce,
                                               FileAccess access) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old;
    bool replacing = false;
    if (::lstat(target.constData(), &old) == 0) {
        if (S_ISLNK(old.st_mode))
            return symbolicLinkRefusal();
        if (S_ISDIR(old.st_mode))
            return refersToDirectory();
        if (::access(target.constData(), W_OK) != 0)
            return notWritable(path);
        replacing = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return systemText(errno);
    }
    QByteArray temporary;
    QString openFailure;
    const int fd = makeTemporary(path, access, replacing ? &old : nullptr, temporary, openFailure);
    if (fd < 0)
        return openFailure;
    std::optional<QString> failure;
    gatherPieces(
        produce,
        [&](QByteArrayView bytes) {
            writeWhole(
                bytes,
                [fd](const char *data, qint64 size) -> qint64 {
                    qint64 n;
                    do {
                        n = ::write(fd, data, static_cast<size_t>(size));
                    } while (n < 0 && errno == EINTR);
                    return n;
                },
                [] { return systemText(errno); }, failure);
        },
        failure);
    if (!failure && ::fsync(fd) != 0)
        failure = systemText(errno);
    if (::close(fd) != 0 && !failure)
        failure = systemText(errno);
    if (!failure && ::rename(temporary.constData(), target.constData()) != 0)
        failure = systemText(errno);
    if (failure)
        ::unlink(temporary.constData());
    return failure;
}

#endif

[[noreturn]] void throwWriteError(const QString &path, const QString &systemText) {
    // The path as the system writes it: with "\\" on Windows.
    throw ProtokolError(cannotWriteFile(QDir::toNativeSeparators(path), systemText));
}

} // namespace

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool isSymbolicLink(const QString &path) {
#ifdef Q_OS_WIN
    // isSymLink() would take a ".lnk" shortcut too, which is an ordinary
    // file to the system.
    const QFileInfo info(path);
    return info.isSymbolicLink() || info.isJunction();
#else
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
#endif
}

QString temporaryFileName(const QString &fileName) {
    QString random;
    random.reserve(TemporaryRandomLength);
    for (int i = 0; i < TemporaryRandomLength; ++i)
        random += TemporaryAlphabet.at(
            QRandomGenerator::global()->bounded(static_cast<int>(TemporaryAlphabet.size())));
    return QLatin1Char('.') + fileName + TemporaryInfix + random + TemporarySuffix;
}

std::optional<QString> replacedFileName(QStringView temporaryName) {
    const qsizetype tail = TemporaryInfix.size() + TemporaryRandomLength + TemporarySuffix.size();
    if (temporaryName.size() <= tail + 1 || !temporaryName.startsWith(QLatin1Char('.')) ||
        !temporaryName.endsWith(TemporarySuffix))
        return std::nullopt;
    const QStringView infix =
        temporaryName.sliced(temporaryName.size() - tail, TemporaryInfix.size());
    const QStringView random = temporaryName.sliced(
        temporaryName.size() - tail + TemporaryInfix.size(), TemporaryRandomLength);
    if (infix != TemporaryInfix || !std::all_of(random.begin(), random.end(), isTemporaryCharacter))
        return std::nullopt;
    return temporaryName.sliced(1, temporaryName.size() - tail - 1).toString();
}

std::optional<QString> finishReplacement(const QString &temporaryPath, const QString &path) {
    if (isSymbolicLink(path))
        return symbolicLinkRefusal();
    if (QFileInfo(path).isDir())
        return refersToDirectory();
#ifdef Q_OS_WIN
    if (!MoveFileExW(nativePath(temporaryPath).c_str(), nativePath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemText(GetLastError());
#else
    if (::rename(QFile::encodeName(temporaryPath).constData(),
                 QFile::encodeName(path).constData()) != 0)
        return systemText(errno);
#endif
    return std::nullopt;
}

std::optional<QString> replaceFileContents(const QString &path,
                                           const std::function<void(const PutPiece &)> &produce,
                                           FileAccess access) {
    return replaceThroughTemporary(path, produce, access);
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
