// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <utility>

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
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
#else
    Q_UNUSED(path)
    return true;
#endif
}
