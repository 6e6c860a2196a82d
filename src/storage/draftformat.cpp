// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/draftformat.h"

#include "platform/error.h"
#include "platform/readfile.h"
#include "platform/textlines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString FormatName = QStringLiteral("protokol-neulozeny-list");
constexpr int FormatVersion = 1;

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
    if (bytes.isEmpty())
        damaged(emptyFileReason());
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

std::optional<Draft> readDraft(const QString &path) {
    QByteArray bytes;
    if (const std::optional<ReadError> error = readRegularFile(path, MaxInputFileBytes, bytes)) {
        // Nothing the program wrote is there: no draft.
        if (error->cause == ReadFailure::Missing || error->cause == ReadFailure::DanglingLink ||
            error->cause == ReadFailure::LinkLoop || error->cause == ReadFailure::Directory ||
            error->cause == ReadFailure::NotRegular)
            return std::nullopt;
        throw ProtokolError(error->text());
    }
    return parseDraft(bytes);
}
