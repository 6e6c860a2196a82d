// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/knownfiles.h"

#include "platform/readfile.h"
#include "platform/textlines.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// One name for a file, however the path that reached it was spelled.
QString fileKey(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QByteArray hashOf(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

void KnownFiles::remember(const QString &path, QByteArrayView bytes) {
    m_stamps.insert(fileKey(path), Stamp{bytes.size(), hashOf(bytes)});
}

std::optional<QDateTime> KnownFiles::changedSince(const QString &path) const {
    const auto known = m_stamps.constFind(fileKey(path));
    if (known == m_stamps.constEnd())
        return std::nullopt;
    // The time alone tells nothing, and may be too coarse to tell (two
    // seconds on some shared disks): a file copied back, or touched, has the
    // same bytes; only other bytes are another's work.
    const QFileInfo info(path);
    if (info.size() == known->size) {
        QByteArray bytes;
        if (!readRegularFile(path, MaxInputFileBytes, bytes) && hashOf(bytes) == known->hash)
            return std::nullopt;
    }
    return info.lastModified();
}

QString changedElsewhereQuestion(const QString &fileName, const QDateTime &written) {
    return QStringLiteral("Soubor %1 byl mezitím změněn jinde (uložen %2). Přepsat ho tímto "
                          "protokolem?")
        .arg(fileName, written.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm")));
}
