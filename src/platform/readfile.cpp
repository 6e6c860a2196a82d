// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readfile.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

#include <algorithm>

namespace {

// What is at the path, links followed, as every reader takes it.
std::optional<ReadFailure> kindFailure(const QString &path) {
#if defined(Q_OS_UNIX)
    // One look at the entry: a reader of a folder of many thousand files
    // pays for every look.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return ReadFailure::Missing;
    if (S_ISDIR(status.st_mode))
        return ReadFailure::Directory;
    if (!S_ISREG(status.st_mode))
        return ReadFailure::NotRegular;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return ReadFailure::Missing;
    if (info.isDir())
        return ReadFailure::Directory;
    if (!info.isFile())
        return ReadFailure::NotRegular;
#endif
    return std::nullopt;
}

ReadError failed(ReadFailure cause, QByteArray &bytes, QString systemText = QString(),
                 qint64 limit = 0) {
    bytes.clear();
    return ReadError{cause, std::move(systemText), limit};
}

} // namespace

QString ReadError::text() const {
    switch (cause) {
    case ReadFailure::Missing:
        return QStringLiteral("soubor neexistuje, nebo je to odkaz, který nikam nevede.");
    case ReadFailure::Directory:
        return QStringLiteral("je to složka.");
    case ReadFailure::NotRegular:
        return QStringLiteral("není to obyčejný soubor.");
    case ReadFailure::CannotOpen:
        return QStringLiteral("nelze ho otevřít: %1.").arg(systemText);
    case ReadFailure::CannotRead:
        return QStringLiteral("nelze ho přečíst: %1.").arg(systemText);
    case ReadFailure::TooLarge:
        return QStringLiteral("soubor je větší než %1 MiB; tak velké soubory program nečte.")
            .arg(limit / (1024 * 1024));
    }
    return QString();
}

std::optional<ReadError> readRegularFile(const QString &path, qint64 limit, QByteArray &bytes,
                                         ReadExtent extent, bool *complete) {
    if (complete)
        *complete = false;
    if (const std::optional<ReadFailure> kind = kindFailure(path))
        return failed(*kind, bytes);
    QFile file(path);
    // Unbuffered: the bytes go straight into the caller's buffer, not
    // through one of Qt's own first.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(ReadFailure::CannotOpen, bytes, file.errorString());
    const bool whole = extent == ReadExtent::Whole;
    const qint64 size = file.size();
    if (whole && size > limit)
        return failed(ReadFailure::TooLarge, bytes, QString(), limit);

    // One byte more than wanted is asked for: getting it tells a file that
    // has grown past the limit, or a prefix that is not the whole file.
    const qint64 wanted = limit + 1;
    qint64 total = 0;
    bytes.resize(std::min(wanted, size + 1));
    for (;;) {
        if (total == bytes.size()) {
            if (total >= wanted)
                break;
            // The file has grown since its size was looked at.
            bytes.resize(std::min(wanted, std::max<qint64>(total * 2, 4096)));
        }
        const qint64 got = file.read(bytes.data() + total, bytes.size() - total);
        if (got < 0)
            return failed(ReadFailure::CannotRead, bytes, file.errorString());
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit) {
        if (whole)
            return failed(ReadFailure::TooLarge, bytes, QString(), limit);
        total = limit;
    } else if (complete) {
        *complete = true;
    }
    bytes.resize(total);
    return std::nullopt;
}
