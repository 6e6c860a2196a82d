// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readfile.h"

#include "platform/czechqt.h"
#include "platform/visibletext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <sys/stat.h>
#endif

#include <algorithm>

namespace {

ReadError failed(ReadFailure cause, QByteArray &bytes, QString systemText = QString(),
                 qint64 limit = 0) {
    bytes.clear();
    return ReadError{cause, std::move(systemText), limit, QString()};
}

// A link that leads nowhere, with the path it points to.
ReadError danglingLink(const QString &path, QByteArray &bytes) {
    ReadError error = failed(ReadFailure::DanglingLink, bytes);
    const QString target = QFileInfo(path).symLinkTarget();
    if (!target.isEmpty())
        error.linkTarget = QDir::toNativeSeparators(target);
    return error;
}

// What is at the path, links followed, as every reader takes it.
std::optional<ReadError> kindFailure(const QString &path, QByteArray &bytes) {
#if defined(Q_OS_UNIX)
    // One look at the entry: a reader of a folder of many thousand files
    // pays for every look. Only a failed one is looked at again.
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        if (error == ELOOP)
            return failed(ReadFailure::LinkLoop, bytes);
        if (error != ENOENT && error != ENOTDIR)
            return failed(ReadFailure::CannotOpen, bytes, systemErrorText(error));
        struct stat link;
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return danglingLink(path, bytes);
        return failed(ReadFailure::Missing, bytes);
    }
    if (S_ISDIR(status.st_mode))
        return failed(ReadFailure::Directory, bytes);
    if (!S_ISREG(status.st_mode))
        return failed(ReadFailure::NotRegular, bytes);
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        if (info.isSymbolicLink())
            return danglingLink(path, bytes);
        return failed(ReadFailure::Missing, bytes);
    }
    if (info.isDir())
        return failed(ReadFailure::Directory, bytes);
    if (!info.isFile())
        return failed(ReadFailure::NotRegular, bytes);
#endif
    return std::nullopt;
}

} // namespace

QString ReadError::text() const {
    switch (cause) {
    case ReadFailure::Missing:
        return QStringLiteral("soubor neexistuje.");
    case ReadFailure::DanglingLink:
        if (linkTarget.isEmpty())
            return QStringLiteral("je to odkaz, který nikam nevede.");
        return QStringLiteral("je to odkaz na „%1“, kde žádný soubor není.")
            .arg(visibleText(linkTarget));
    case ReadFailure::LinkLoop:
        return QStringLiteral("je to odkaz, který vede v kruhu přes další odkazy zpět na sebe "
                              "(nebo přes příliš mnoho odkazů za sebou).");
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
    if (std::optional<ReadError> kind = kindFailure(path, bytes))
        return kind;
    QFile file(path);
    // Unbuffered: the bytes go straight into the caller's buffer, not
    // through one of Qt's own first.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(ReadFailure::CannotOpen, bytes, czechSystemText(file.errorString()));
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
            return failed(ReadFailure::CannotRead, bytes, czechSystemText(file.errorString()));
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

QString emptyFileReason() {
    return QStringLiteral("soubor je prázdný.");
}
