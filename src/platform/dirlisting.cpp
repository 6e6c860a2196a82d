#include "platform/dirlisting.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#endif

#if defined(Q_OS_UNIX)

std::vector<TimedEntry> listTimedEntries(const QString &directory,
                                         const std::function<bool(QStringView)> &takes) {
    std::vector<TimedEntry> entries;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return entries;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        QString name = QFile::decodeName(raw);
        if (!takes(name))
            continue;
        struct stat status;
        // Links are followed, as every reader of the file does.
        if (::fstatat(dirFd, raw, &status, 0) != 0)
            continue;
        entries.push_back({std::move(name), static_cast<qint64>(status.st_mtime)});
    }
    ::closedir(dir);
    return entries;
}

#else

std::vector<TimedEntry> listTimedEntries(const QString &directory,
                                         const std::function<bool(QStringView)> &takes) {
    // The directory walk brings each entry's times along with its name, so
    // no further look at the entry is needed.
    std::vector<TimedEntry> entries;
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!takes(info.fileName()))
            continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid())
            continue;
        entries.push_back({info.fileName(), modified.toSecsSinceEpoch()});
    }
    return entries;
}

#endif
