// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the tests ask of POSIX, in one place. The program itself needs
// none of it; on other systems each function says it cannot, and the tests
// that need it skip with the reason.

#include <QFile>
#include <QProcess>
#include <QString>

#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace posix {

#ifdef Q_OS_UNIX
inline constexpr bool Available = true;
#else
inline constexpr bool Available = false;
#endif

// The reason a test gives where the system lacks what it needs.
inline const char *const Missing = "named pipes, file-size limits and user ids are POSIX matters";
// The reasons for what Windows does otherwise.
inline const char *const NoPermissionBits =
    "Windows has no permission bits that keep a file's owner out of it";
inline const char *const NoLinks = "Qt makes shortcuts, not links, on Windows";
// Where a test is about what the program does with a symbolic link at a
// path: the Windows build's tests run under Wine, whose CreateSymbolicLinkW
// reports success and makes nothing.
inline const char *const NoSymbolicLinks =
    "Qt makes shortcuts, not links, on Windows, and under Wine, where the Windows build's tests "
    "run, CreateSymbolicLinkW reports success and makes no link";
inline const char *const CurrentFolderKept =
    "Windows does not remove a folder that a program has as its current one";
inline const char *const NoControlCharactersInNames =
    "Windows allows no control character in a file name";

// Makes a named pipe at the path: an entry that blocks whoever opens it for
// reading until a writer comes.
inline bool makeNamedPipe(const QString &path) {
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Whether the test runs as root, whom permission bits do not stop.
inline bool isRoot() {
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Starts the process with a limit on the size of the files it writes (none
// when negative); a write past it then fails with EFBIG instead of killing
// the process.
inline void limitFileSize(QProcess &process, qint64 limit) {
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        if (limit >= 0) {
            const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(limit);
#endif
}

// Mounts a file system of `bytes` in memory (tmpfs) on the directory: a disk
// that fills up, for root too. Nothing when it is mounted; otherwise why not
// (only root may mount, and a container may forbid it), for a test to skip
// with.
inline std::optional<QString> mountSmallDisk(const QString &directory, qint64 bytes) {
#ifdef Q_OS_LINUX
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0,
                options.constData()) == 0)
        return std::nullopt;
    return QStringLiteral("a small tmpfs cannot be mounted here: %1")
        .arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
    Q_UNUSED(directory);
    Q_UNUSED(bytes);
    return QStringLiteral("a small disk in memory is a Linux tmpfs");
#endif
}

// Takes away what mountSmallDisk mounted, also while a file there is open.
inline void unmountSmallDisk(const QString &directory) {
#ifdef Q_OS_LINUX
    ::umount2(QFile::encodeName(directory).constData(), MNT_DETACH);
#else
    Q_UNUSED(directory);
#endif
}

// The process's umask, set for as long as it lives; the old one is put back.
class UmaskAs {
public:
#ifdef Q_OS_UNIX
    explicit UmaskAs(int mask) : m_old(::umask(static_cast<mode_t>(mask))) {}
    ~UmaskAs() {
        ::umask(m_old);
    }
#else
    explicit UmaskAs(int mask) {
        Q_UNUSED(mask);
    }
#endif
    UmaskAs(const UmaskAs &) = delete;
    UmaskAs &operator=(const UmaskAs &) = delete;

#ifdef Q_OS_UNIX
private:
    mode_t m_old;
#endif
};

// The permission bits of what is at the path, in octal as ls and chmod write
// them ("600"), or why they cannot be read.
inline QString modeOf(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("no mode: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString::number(status.st_mode & 07777, 8);
#else
    Q_UNUSED(path);
    return QStringLiteral("no permission bits");
#endif
}

} // namespace posix
