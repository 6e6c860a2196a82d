// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/environment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

// One of the user's folders as Windows names it, for as long as it lives:
// a value of Explorer's "User Shell Folders" ("Personal" for the documents,
// "Local AppData"), which Qt's QStandardPaths asks. The registry is the
// whole Wine prefix's: the tests that move a folder run one at a time
// (make test-windows). Elsewhere it does nothing.
class UserFolderAt {
public:
    UserFolderAt(const QString &name, const QString &path)
#ifdef Q_OS_WIN
        : m_name(name), m_folders(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                                                 "CurrentVersion\\Explorer\\User Shell Folders"),
                                  QSettings::NativeFormat),
          m_old(m_folders.value(name)) {
        m_folders.setValue(m_name, QDir::toNativeSeparators(path));
        m_folders.sync();
    }
#else
    {
        Q_UNUSED(name)
        Q_UNUSED(path)
    }
#endif
    ~UserFolderAt() {
#ifdef Q_OS_WIN
        if (m_old.isValid())
            m_folders.setValue(m_name, m_old);
        else
            m_folders.remove(m_name);
        m_folders.sync();
#endif
    }
    UserFolderAt(const UserFolderAt &) = delete;
    UserFolderAt &operator=(const UserFolderAt &) = delete;

#ifdef Q_OS_WIN
private:
    QString m_name;
    QSettings m_folders;
    QVariant m_old;
#endif
};

// The user's data folder, where the drafts are kept, at the path for as long
// as it lives: XDG_DATA_HOME on Linux, the local AppData on Windows.
class DataFolderAt {
public:
    explicit DataFolderAt(const QString &path)
        : m_xdg("XDG_DATA_HOME", QFile::encodeName(path)),
          m_windows(QStringLiteral("Local AppData"), path) {}

private:
    ScopedEnvironment m_xdg;
    UserFolderAt m_windows;
};
