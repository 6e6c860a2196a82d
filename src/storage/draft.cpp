#include "storage/draft.h"

#include "platform/error.h"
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

DraftStore::DraftStore(const QString &directory, const QString &protocolFolder)
    : m_directory(directory), m_folder(canonicalFolder(protocolFolder)) {
    // One file for each protocol folder, named by the folder, so that a
    // draft is offered only where it was typed.
    const QByteArray key =
        QCryptographicHash::hash(m_folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    const QString base = QStringLiteral("neulozeny-") + QString::fromLatin1(key);
    m_path = QDir(m_directory).filePath(base + QStringLiteral(".json"));
    m_lock =
        std::make_unique<QLockFile>(QDir(m_directory).filePath(base + QStringLiteral(".lock")));
    // A claim is given up only when its process is gone, never for its age:
    // a window may stay open for days.
    m_lock->setStaleLockTime(0);
}

DraftStore::~DraftStore() = default;

bool DraftStore::claim() {
    if (m_directory.isEmpty() || !QDir().mkpath(m_directory))
        return false;
    return m_lock->tryLock(0);
}

void DraftStore::write(const SheetContent &sheet) {
    writeFileSafely(m_path, draftBytes(Draft{m_folder, QDateTime::currentDateTimeUtc(), sheet}));
}

std::optional<Draft> DraftStore::read() const {
    if (!QFileInfo(m_path).isFile())
        return std::nullopt;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProtokolError(file.errorString());
    if (file.size() > MaxInputFileBytes)
        damaged(QStringLiteral("soubor je příliš velký"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ProtokolError(file.errorString());
    Draft draft = parseDraft(bytes);
    if (canonicalFolder(draft.folder) != m_folder)
        return std::nullopt;
    return draft;
}

void DraftStore::remove() {
    QFile::remove(m_path);
}

void DraftStore::setAside() {
    const QString aside = m_path + QStringLiteral(".poskozeny");
    QFile::remove(aside);
    if (!QFile::rename(m_path, aside))
        remove();
}
