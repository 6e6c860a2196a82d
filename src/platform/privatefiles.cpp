// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool makePrivateFolder(const QString &folder) {
#ifdef Q_OS_UNIX
    QStringList missing;
    for (QString level = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
         !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString above = QFileInfo(level).path();
        if (above == level)
            break;
        level = above;
    }
    // Each level is made with its mode at once: none is ever open to others.
    for (const QString &level : std::as_const(missing)) {
        // Another window may make the same level meanwhile; it is made then.
        if (!QDir().mkdir(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(level).isDir())
            return false;
    }
    return QFileInfo(folder).isDir();
#else
    // Qt would turn the permissions into access rules of their own.
    return QDir().mkpath(folder);
#endif
}

bool makeOwnerOnly(const QString &path) {
#ifdef Q_OS_UNIX
    // Opened without following a link and changed through the descriptor:
    // a link planted at the path meanwhile is refused, and the mode of the
    // file it leads to never changes. O_NONBLOCK: a pipe there must not
    // hold the program up.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status;
    const bool done =
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return done;
#else
    Q_UNUSED(path)
    return true;
#endif
}
