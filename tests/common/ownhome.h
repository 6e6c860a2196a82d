// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/environment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A home folder of the test's own: HOME names a fresh folder and no
// XDG_CONFIG_HOME stands beside it. The environment and the current folder
// come back as they were when it goes, however the test ended.
class OwnHome {
public:
    OwnHome() = default;
    ~OwnHome() { QDir::setCurrent(m_oldDir); }
    OwnHome(const OwnHome &) = delete;
    OwnHome &operator=(const OwnHome &) = delete;

    bool isValid() const { return m_home.isValid(); }
    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

    // Names the documents folder as a desktop in another language does, in
    // ~/.config/user-dirs.dirs.
    bool nameDocumentsFolder(const QString &name) const {
        if (!QDir(path()).mkpath(QStringLiteral(".config")))
            return false;
        QFile dirs(filePath(QStringLiteral(".config/user-dirs.dirs")));
        return dirs.open(QIODevice::WriteOnly) &&
               dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + QFile::encodeName(name) + "\"\n") > 0;
    }

private:
    QString m_oldDir = QDir::currentPath();
    QTemporaryDir m_home;
    ScopedEnvironment m_homeVariable{"HOME", QFile::encodeName(m_home.path())};
    ScopedEnvironment m_noConfigHome{"XDG_CONFIG_HOME", std::nullopt};
};
