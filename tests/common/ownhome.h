// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/environment.h"
#include "common/userfolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#ifndef Q_OS_WIN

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

#else

// Windows takes the home folder from the user's profile, which a process
// cannot name anew: the test's home is the profile itself (under make
// test-windows the Wine prefix's own), and what the test adds to it, in it
// or in its documents folder, is removed again when it goes, so that the
// next run finds it as this one did. Its documents folder is "Documents" in
// it, named in the registry as Explorer names it, and comes back as it was.
class OwnHome {
public:
    OwnHome() : m_before(entries(path())), m_documentsBefore(entries(documents())) {
        nameDocumentsFolder(QStringLiteral("Documents"));
    }
    ~OwnHome() {
        QDir::setCurrent(m_oldDir);
        m_documents.reset();
        removeAdded(documents(), m_documentsBefore);
        removeAdded(path(), m_before);
    }
    OwnHome(const OwnHome &) = delete;
    OwnHome &operator=(const OwnHome &) = delete;

    bool isValid() const { return true; }
    QString path() const { return QDir::homePath(); }
    QString filePath(const QString &name) const { return QDir(path()).filePath(name); }

    bool nameDocumentsFolder(const QString &name) {
        m_documents.reset();
        m_documents = std::make_unique<UserFolderAt>(QStringLiteral("Personal"), filePath(name));
        return true;
    }

private:
    QString documents() const { return filePath(QStringLiteral("Documents")); }
    static QStringList entries(const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static void removeAdded(const QString &folder, const QStringList &before) {
        for (const QString &name : entries(folder)) {
            if (!before.contains(name)) {
                const QString added = QDir(folder).filePath(name);
                QDir(added).removeRecursively();
                QFile::remove(added);
            }
        }
    }

    QString m_oldDir = QDir::currentPath();
    QStringList m_before;
    QStringList m_documentsBefore;
    std::unique_ptr<UserFolderAt> m_documents;
};

#endif
