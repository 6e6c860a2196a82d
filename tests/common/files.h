// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// Points TMPDIR, where Qt and the system make their temporary files,
// elsewhere for as long as it lives.
class TemporaryFolderAt : public ScopedEnvironment {
public:
    explicit TemporaryFolderAt(const QString &path)
        : ScopedEnvironment("TMPDIR", QFile::encodeName(path)) {}
};

// The entries of a directory, hidden ones included, by name.
inline QStringList entries(const QString &directory) {
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
