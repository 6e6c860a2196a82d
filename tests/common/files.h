// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#ifdef Q_OS_WIN
#include <cstdlib>
#include <string>
#endif

#include "common/environment.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Files as bytes, without the code under test between the test and the disk.

[[nodiscard]] inline bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The whole file; a marker no real file here holds when it cannot be opened,
// so that a comparison with the expected bytes fails and says why.
inline QByteArray readBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<cannot open>");
    return file.readAll();
}

[[nodiscard]] inline bool setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    return file.open(QIODevice::Append) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Fills the disk the directory is on: a file of zeros there grows until the
// system refuses more, so that the next write on that disk fails. False when
// it took `atMost` bytes without a refusal.
[[nodiscard]] inline bool fillDisk(const QString &directory, qint64 atMost = 64 * 1024 * 1024) {
    QFile file(QDir(directory).filePath(QStringLiteral("plno")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    for (qint64 written = 0; written < atMost; written += block.size()) {
        if (file.write(block) != block.size())
            return true;
    }
    return false;
}

// Takes away what fillDisk wrote, making room again.
[[nodiscard]] inline bool unfillDisk(const QString &directory) {
    return QFile::remove(QDir(directory).filePath(QStringLiteral("plno")));
}

// Points the temporary folder, where Qt and the system make their temporary
// files, elsewhere for as long as it lives: TMPDIR, and on Windows TMP and
// TEMP, which Windows asks in that order (set in the system's own
// characters: the C library's would lose letters the ANSI code page lacks).
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString &path) : m_unix("TMPDIR", QFile::encodeName(path)) {
#ifdef Q_OS_WIN
        for (int i = 0; i < 2; ++i) {
            const wchar_t *old = _wgetenv(Names[i]);
            m_old[i] = old ? std::optional<std::wstring>(old) : std::nullopt;
            set(Names[i], QDir::toNativeSeparators(path).toStdWString());
        }
#endif
    }
    ~TemporaryFolderAt() {
#ifdef Q_OS_WIN
        for (int i = 0; i < 2; ++i)
            set(Names[i], m_old[i].value_or(std::wstring()));
#endif
    }
    TemporaryFolderAt(const TemporaryFolderAt &) = delete;
    TemporaryFolderAt &operator=(const TemporaryFolderAt &) = delete;

private:
    ScopedEnvironment m_unix;
#ifdef Q_OS_WIN
    // "NAME=" with nothing after it removes the variable.
    static void set(const wchar_t *name, const std::wstring &value) {
        _wputenv((std::wstring(name) + L"=" + value).c_str());
    }
    static constexpr const wchar_t *Names[2] = {L"TMP", L"TEMP"};
    std::optional<std::wstring> m_old[2];
#endif
};

// The entries of a directory, hidden ones included, by name.
inline QStringList entries(const QString &directory) {
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
