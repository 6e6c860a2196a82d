// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/draftplace.h"

#include "platform/czechqt.h"
#include "platform/error.h"
#include "platform/privatefiles.h"
#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Every draft file of a folder begins with this, followed by ".json" for
// place 1 and by "-<place>.json" for the others.
QString draftBaseName(const QString &canonicalFolder) {
    // Named by the folder, so that a draft is offered only where it was typed.
    const QByteArray key =
        QCryptographicHash::hash(canonicalFolder.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(20);
    return QStringLiteral("neulozeny-") + QString::fromLatin1(key);
}

QString placeName(const QString &base, int place) {
    return place == 1 ? base : base + QStringLiteral("-%1").arg(place);
}

// More windows than anyone opens, and a bound on the search for a free place.
constexpr int MostPlaces = 999;

} // namespace

QString draftDirectory() {
    // A draft belongs to this computer's protocol folder and is no roaming
    // setting: on Windows the local AppData (%LOCALAPPDATA%\Protokol), on
    // Linux the user's data folder as for any other data.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

DraftPlace::DraftPlace(const QString &directory, const QString &protocolFolder, int place)
    : m_directory(directory), m_folder(canonicalFolder(protocolFolder)), m_place(place) {
    const QString name = placeName(draftBaseName(m_folder), place);
    m_path = QDir(m_directory).filePath(name + QStringLiteral(".json"));
    m_lock =
        std::make_unique<QLockFile>(QDir(m_directory).filePath(name + QStringLiteral(".lock")));
    // A claim is given up only when its process is gone, never for its age:
    // a window may stay open for days.
    m_lock->setStaleLockTime(0);
}

DraftPlace::~DraftPlace() = default;
DraftPlace::DraftPlace(DraftPlace &&) noexcept = default;
DraftPlace &DraftPlace::operator=(DraftPlace &&) noexcept = default;

DraftPlace::Claim DraftPlace::claim() {
    const QString shown = QDir::toNativeSeparators(m_directory);
    if (m_directory.isEmpty()) {
        m_failure = QStringLiteral("systém neudává žádnou složku pro data programu");
        return Claim::Failed;
    }
    if (!makePrivateFolder(m_directory)) {
        m_failure = QStringLiteral("složku „%1“ nelze vytvořit").arg(shown);
        return Claim::Failed;
    }
    if (m_lock->tryLock(0)) {
        // QLockFile makes its file 0666 less the umask. It says only which
        // process holds the place, nothing typed, so its mode is set after
        // it is written; and a lock that keeps that mode still holds.
        makeOwnerOnly(lockPath());
        return Claim::Taken;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return Claim::Held;
    case QLockFile::PermissionError:
        m_failure = QStringLiteral("do složky „%1“ nelze zapisovat").arg(shown);
        return Claim::Failed;
    default:
        break;
    }
    // The lock does not say why it could not be written (a full disk, a
    // file-size limit); a file of the same size written there does.
    const QString probe = QDir(m_directory).filePath(QStringLiteral("zkouska-zapisu.tmp"));
    const std::optional<QString> why = replaceFileContents(probe, QByteArray(64, 'x'));
    QFile::remove(probe);
    m_failure =
        why ? QStringLiteral("do složky „%1“ nelze zapisovat: %2").arg(shown, czechSystemText(*why))
            : QStringLiteral("ve složce „%1“ nelze vytvořit zámek").arg(shown);
    return Claim::Failed;
}

QString DraftPlace::lockPath() const {
    return m_lock->fileName();
}

bool DraftPlace::isOwnFolder(const QString &protocolFolder) const {
    return canonicalFolder(protocolFolder) == m_folder;
}

std::optional<QString> DraftPlace::setAside() {
    // An earlier damaged draft keeps its name: this one takes the next free
    // one. A rename never replaces a file that is there.
    for (int n = 1; n <= MostPlaces; ++n) {
        const QString aside = m_path + QStringLiteral(".poskozeny") +
                              (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(m_path, aside))
            return aside;
        if (!QFileInfo::exists(aside))
            return std::nullopt;
    }
    return std::nullopt;
}

DraftPlace claimOwnPlace(const QString &directory, const QString &protocolFolder) {
    for (int number = 1; number <= MostPlaces; ++number) {
        DraftPlace place(directory, protocolFolder, number);
        // A draft left behind is offered at the next start, not overwritten;
        // a file naming another folder is not this window's to touch; a link
        // there (never made by the program) is no place to write to.
        if (QFileInfo::exists(place.path()) || isSymbolicLink(place.path()))
            continue;
        switch (place.claim()) {
        case DraftPlace::Claim::Taken:
            // A window that was gone may have left its draft here meanwhile.
            if (!QFileInfo::exists(place.path()))
                return place;
            break;
        case DraftPlace::Claim::Held:
            break;
        case DraftPlace::Claim::Failed:
            throw ProtokolError(place.failure());
        }
    }
    throw ProtokolError(QStringLiteral("ve složce „%1“ je už %2 rozpracovaných protokolů")
                            .arg(QDir::toNativeSeparators(directory))
                            .arg(MostPlaces));
}

std::vector<DraftPlace> claimLeftBehindPlaces(const QString &directory,
                                              const QString &protocolFolder) {
    const QString base = draftBaseName(canonicalFolder(protocolFolder));
    QList<int> numbers;
    // A link is none of the program's drafts: what it leads to is not read
    // as one, nor set aside.
    const QStringList names =
        QDir(directory).entryList({base + QStringLiteral("*.json")},
                                  QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        // Only the names the places are given: "-02" or "-1" are no place.
        const QString rest = name.mid(base.size()).chopped(5); // ".json"
        bool ok = rest.isEmpty();
        const int number = ok ? 1 : rest.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= MostPlaces &&
            placeName(base, number) + QStringLiteral(".json") == name)
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<DraftPlace> places;
    for (int number : numbers) {
        DraftPlace place(directory, protocolFolder, number);
        if (place.claim() == DraftPlace::Claim::Taken && QFileInfo::exists(place.path()))
            places.push_back(std::move(place));
    }
    return places;
}
