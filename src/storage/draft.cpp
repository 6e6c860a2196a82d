// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/draft.h"

#include "platform/error.h"
#include "platform/readfile.h"
#include "platform/savefile.h"
#include "platform/textlines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString FormatName = QStringLiteral("protokol-neulozeny-list");
constexpr int FormatVersion = 1;

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QJsonArray stringArray(const auto &texts) {
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

[[noreturn]] void damaged(const QString &what) {
    throw ProtokolError(what);
}

// Fills the texts from an array of exactly their number of strings.
template <std::size_t N>
void readStrings(const QJsonValue &value, std::array<QString, N> &texts, const QString &what) {
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != static_cast<qsizetype>(N))
        damaged(QStringLiteral("%1 nemá %2 položek").arg(what).arg(N));
    for (std::size_t i = 0; i < N; ++i) {
        const QJsonValue item = array.at(static_cast<qsizetype>(i));
        if (!item.isString())
            damaged(QStringLiteral("%1 obsahuje něco jiného než text").arg(what));
        texts[i] = item.toString();
    }
}

} // namespace

QByteArray draftBytes(const Draft &draft) {
    QJsonArray rows;
    for (const auto &row : draft.sheet.rows)
        rows.append(stringArray(row));
    QJsonObject object;
    object.insert(QStringLiteral("format"), FormatName);
    object.insert(QStringLiteral("version"), FormatVersion);
    object.insert(QStringLiteral("folder"), draft.folder);
    object.insert(QStringLiteral("written"), draft.written.toUTC().toString(Qt::ISODate));
    object.insert(QStringLiteral("header"), stringArray(draft.sheet.header.values));
    object.insert(QStringLiteral("daysInMonth"), draft.sheet.daysInMonth);
    object.insert(QStringLiteral("rows"), rows);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

Draft parseDraft(const QByteArray &bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        damaged(QStringLiteral("nejde o platný zápis (%1)").arg(error.errorString()));
    const QJsonObject object = document.object();
    if (!document.isObject() || object.value(QStringLiteral("format")).toString() != FormatName)
        damaged(QStringLiteral("nejde o neuložený protokol"));
    if (object.value(QStringLiteral("version")).toInt() != FormatVersion)
        damaged(QStringLiteral("neznámá verze zápisu"));

    Draft draft;
    const QJsonValue folder = object.value(QStringLiteral("folder"));
    draft.folder = folder.toString();
    if (!folder.isString() || draft.folder.isEmpty())
        damaged(QStringLiteral("chybí složka protokolu"));
    draft.written =
        QDateTime::fromString(object.value(QStringLiteral("written")).toString(), Qt::ISODate);
    if (!draft.written.isValid())
        damaged(QStringLiteral("chybí čas uložení"));
    readStrings(object.value(QStringLiteral("header")), draft.sheet.header.values,
                QStringLiteral("hlavička"));
    const QJsonValue days = object.value(QStringLiteral("daysInMonth"));
    draft.sheet.daysInMonth = days.toInt();
    if (!days.isDouble() || draft.sheet.daysInMonth < 28 || draft.sheet.daysInMonth > 31)
        damaged(QStringLiteral("délka měsíce není 28 až 31 dní"));
    const QJsonValue rowsValue = object.value(QStringLiteral("rows"));
    const QJsonArray rows = rowsValue.toArray();
    if (!rowsValue.isArray() || rows.size() != SheetContent::RowCount)
        damaged(QStringLiteral("tabulka nemá %1 řádků").arg(SheetContent::RowCount));
    for (int r = 0; r < SheetContent::RowCount; ++r)
        readStrings(rows.at(r), draft.sheet.rows[r], QStringLiteral("řádek %1").arg(r + 1));
    return draft;
}

QString draftDirectory() {
    // A draft belongs to this computer's protocol folder and is no roaming
    // setting: on Windows the local AppData (%LOCALAPPDATA%\Protokol), on
    // Linux the user's data folder as for any other data.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

namespace {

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

DraftStore::DraftStore(const QString &directory, const QString &protocolFolder, int place)
    : m_directory(directory), m_folder(canonicalFolder(protocolFolder)), m_place(place) {
    const QString name = placeName(draftBaseName(m_folder), place);
    m_path = QDir(m_directory).filePath(name + QStringLiteral(".json"));
    m_lock =
        std::make_unique<QLockFile>(QDir(m_directory).filePath(name + QStringLiteral(".lock")));
    // A claim is given up only when its process is gone, never for its age:
    // a window may stay open for days.
    m_lock->setStaleLockTime(0);
}

// The store's writing thread: one sheet waiting at most, the newest.
struct DraftStore::Writer {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<SheetContent> waiting;
    bool writing = false;
    bool stopping = false;
    QObject *context = nullptr;
    std::function<void(const QString &)> onFailure;
    std::thread thread;

    void run(DraftStore &store) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return waiting || stopping; });
            if (!waiting)
                return;
            const SheetContent sheet = std::move(*waiting);
            waiting.reset();
            writing = true;
            lock.unlock();
            std::optional<QString> failure;
            try {
                store.write(sheet);
            } catch (const ProtokolError &e) {
                failure = e.message();
            }
            lock.lock();
            writing = false;
            idle.notify_all();
            if (failure && context) {
                // Queued to the context's thread; the store, and with it this
                // thread, ends before the context does.
                QMetaObject::invokeMethod(
                    context, [report = onFailure, text = *failure] { report(text); },
                    Qt::QueuedConnection);
            }
        }
    }
};

DraftStore::~DraftStore() {
    if (!m_writer)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_writer->mutex);
        m_writer->stopping = true;
    }
    m_writer->wake.notify_all();
    m_writer->thread.join();
}

void DraftStore::writeInBackground(const SheetContent &sheet, QObject *context,
                                   std::function<void(const QString &message)> onFailure) {
    if (!m_writer) {
        m_writer = std::make_unique<Writer>();
        m_writer->thread = std::thread([this] { m_writer->run(*this); });
    }
    {
        const std::lock_guard<std::mutex> lock(m_writer->mutex);
        m_writer->waiting = sheet;
        m_writer->context = context;
        m_writer->onFailure = std::move(onFailure);
    }
    m_writer->wake.notify_all();
}

DraftStore::Claim DraftStore::claim() {
    const QString shown = QDir::toNativeSeparators(m_directory);
    if (m_directory.isEmpty()) {
        m_failure = QStringLiteral("systém neudává žádnou složku pro data programu");
        return Claim::Failed;
    }
    if (!QDir().mkpath(m_directory)) {
        m_failure = QStringLiteral("složku „%1“ nelze vytvořit").arg(shown);
        return Claim::Failed;
    }
    if (m_lock->tryLock(0))
        return Claim::Taken;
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
    m_failure = why ? QStringLiteral("do složky „%1“ nelze zapisovat: %2").arg(shown, *why)
                    : QStringLiteral("ve složce „%1“ nelze vytvořit zámek").arg(shown);
    return Claim::Failed;
}

void DraftStore::write(const SheetContent &sheet) {
    writeFileSafely(m_path, draftBytes(Draft{m_folder, QDateTime::currentDateTimeUtc(), sheet}));
}

std::optional<Draft> DraftStore::read() const {
    QByteArray bytes;
    if (const std::optional<ReadError> error = readRegularFile(m_path, MaxInputFileBytes, bytes)) {
        // Nothing the program wrote is there: no draft.
        if (error->cause == ReadFailure::Missing || error->cause == ReadFailure::Directory ||
            error->cause == ReadFailure::NotRegular)
            return std::nullopt;
        throw ProtokolError(error->text());
    }
    Draft draft = parseDraft(bytes);
    if (canonicalFolder(draft.folder) != m_folder)
        return std::nullopt;
    return draft;
}

void DraftStore::remove() {
    if (m_writer) {
        std::unique_lock<std::mutex> lock(m_writer->mutex);
        m_writer->waiting.reset();
        m_writer->idle.wait(lock, [this] { return !m_writer->writing; });
    }
    QFile::remove(m_path);
}

std::optional<QString> DraftStore::setAside() {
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

std::unique_ptr<DraftStore> claimOwnDraft(const QString &directory, const QString &protocolFolder) {
    for (int place = 1; place <= MostPlaces; ++place) {
        auto store = std::make_unique<DraftStore>(directory, protocolFolder, place);
        // A draft left behind is offered at the next start, not overwritten;
        // a file naming another folder is not this window's to touch.
        if (QFileInfo::exists(store->path()))
            continue;
        switch (store->claim()) {
        case DraftStore::Claim::Taken:
            // A window that was gone may have left its draft here meanwhile.
            if (!QFileInfo::exists(store->path()))
                return store;
            break;
        case DraftStore::Claim::Held:
            break;
        case DraftStore::Claim::Failed:
            throw ProtokolError(store->failure());
        }
    }
    throw ProtokolError(QStringLiteral("ve složce „%1“ je už %2 rozpracovaných protokolů")
                            .arg(QDir::toNativeSeparators(directory))
                            .arg(MostPlaces));
}

std::vector<std::unique_ptr<DraftStore>> claimLeftBehindDrafts(const QString &directory,
                                                               const QString &protocolFolder) {
    const QString base = draftBaseName(canonicalFolder(protocolFolder));
    QList<int> places;
    const QStringList names = QDir(directory).entryList({base + QStringLiteral("*.json")},
                                                        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // Only the names the places are given: "-02" or "-1" are no place.
        const QString rest = name.mid(base.size()).chopped(5); // ".json"
        bool ok = rest.isEmpty();
        const int place = ok ? 1 : rest.mid(1).toInt(&ok);
        if (ok && place >= 1 && place <= MostPlaces &&
            placeName(base, place) + QStringLiteral(".json") == name)
            places << place;
    }
    std::sort(places.begin(), places.end());
    std::vector<std::unique_ptr<DraftStore>> drafts;
    for (int place : places) {
        auto store = std::make_unique<DraftStore>(directory, protocolFolder, place);
        if (store->claim() == DraftStore::Claim::Taken && QFileInfo::exists(store->path()))
            drafts.push_back(std::move(store));
    }
    return drafts;
}
