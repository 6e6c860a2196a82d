// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dirlisting.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <thread>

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

namespace {

struct Named {
    QByteArray raw; // the name as the system has it
    QString name;
};

// Looks at entries [begin, end) of the names; a time of its own for each, or
// nothing where the entry is gone or its link leads nowhere.
void lookAt(int dirFd, const std::vector<Named> &names, std::size_t begin, std::size_t end,
            std::vector<std::optional<qint64>> &times) {
    for (std::size_t i = begin; i < end; ++i) {
        struct stat status;
        // Links are followed, as every reader of the file does.
        if (::fstatat(dirFd, names[i].raw.constData(), &status, 0) == 0)
            times[i] = static_cast<qint64>(status.st_mtime);
    }
}

// Hands each entry of the open directory that the filter takes, "." and ".."
// left out, to `take` with its raw and its decoded name.
template <typename Take>
void readNames(DIR *dir, const std::function<bool(QStringView)> &takes, Take &&take) {
    while (const dirent *entry = ::readdir(dir)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        QString name = QFile::decodeName(raw);
        if (takes(name))
            take(raw, std::move(name));
    }
}

} // namespace

std::vector<TimedEntry> listTimedEntries(const QString &directory,
                                         const std::function<bool(QStringView)> &takes) {
    std::vector<TimedEntry> entries;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return entries;
    const int dirFd = ::dirfd(dir);
    std::vector<Named> names;
    readNames(dir, takes, [&names](const char *raw, QString name) {
        names.push_back({QByteArray(raw), std::move(name)});
    });

    // Looking at an entry is a system call that waits on the file system's
    // tables, not on the processor: in a folder of many thousand entries the
    // looks are shared among threads, one stretch of names each.
    std::vector<std::optional<qint64>> times(names.size());
    constexpr std::size_t EntriesPerThread = 4096;
    const std::size_t threads = std::clamp<std::size_t>(
        names.size() / EntriesPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    const std::size_t stretch = (names.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t begin = std::min(names.size(), t * stretch);
        const std::size_t end = std::min(names.size(), begin + stretch);
        helpers.emplace_back(lookAt, dirFd, std::cref(names), begin, end, std::ref(times));
    }
    lookAt(dirFd, names, 0, std::min(names.size(), stretch), times);
    for (std::thread &helper : helpers)
        helper.join();
    ::closedir(dir);

    entries.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (times[i])
            entries.push_back({std::move(names[i].name), *times[i]});
    }
    return entries;
}

std::vector<QString> listEntryNames(const QString &directory,
                                    const std::function<bool(QStringView)> &takes) {
    std::vector<QString> names;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return names;
    readNames(dir, takes,
              [&names](const char *, QString name) { names.push_back(std::move(name)); });
    ::closedir(dir);
    return names;
}

#else

std::vector<QString> listEntryNames(const QString &directory,
                                    const std::function<bool(QStringView)> &takes) {
    std::vector<QString> names;
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (takes(name))
            names.push_back(name);
    }
    return names;
}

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
