// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/unfinishedsaves.h"

#include "platform/error.h"
#include "platform/filefailure.h"
#include "platform/savefile.h"
#include "platform/visibletext.h"
#include "storage/protocollayout.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A protocol as the writer writes it, to the end of its last line: a file
// cut off part-way may still begin as one.
bool isWholeProtocol(ProtocolReader &reader, const QString &path) {
    return !reader.load(path) && reader.parsed().lineCount() >= protocolfile::LineCount &&
           reader.bytes().endsWith('\n');
}

} // namespace

std::vector<UnfinishedSave> sweepTemporaryFiles(const QString &folder,
                                                const std::vector<QString> &names,
                                                const QDateTime &now) {
    std::vector<UnfinishedSave> offered;
    const QDir dir(folder);
    ProtocolReader reader;
    for (const QString &name : names) {
        if (!replacedFileName(name))
            continue;
        const QString temporaryPath = dir.filePath(name);
        const QFileInfo temporary(temporaryPath);
        // Only a file of the writer's: a link of that name is left as it is,
        // and so is what it leads to.
        if (isSymbolicLink(temporaryPath) || !temporary.isFile())
            continue;
        const QDateTime written = temporary.lastModified();
        if (written.secsTo(now) < TemporaryFileGraceSeconds)
            continue;
        const QString path = dir.filePath(*replacedFileName(name));
        const QFileInfo target(path);
        const bool newer = !target.exists() || target.lastModified() < written;
        if (newer && isWholeProtocol(reader, temporaryPath))
            offered.push_back({temporaryPath, path, written});
        else
            QFile::remove(temporaryPath);
    }
    return offered;
}

QString finishSaveQuestion(const UnfinishedSave &save) {
    const QString shownTemporary = QDir::toNativeSeparators(save.temporaryPath);
    const QString shownFile = QFileInfo(save.path).fileName();
    return QStringLiteral("Uložení protokolu „%1“ bylo přerušeno; nový protokol zůstal celý v "
                          "souboru „%2“ (zapsán %3). Dokončit uložení? „Ano“ ho uloží jako "
                          "„%1“, „Ne“ ho smaže.")
        .arg(visibleText(shownFile), visibleText(shownTemporary),
             save.written.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm")));
}

void finishSave(const UnfinishedSave &save) {
    if (const std::optional<QString> failure = finishReplacement(save.temporaryPath, save.path))
        throw ProtokolError(cannotWriteFile(QDir::toNativeSeparators(save.path), *failure));
}

void dropSave(const UnfinishedSave &save) {
    QFile::remove(save.temporaryPath);
}
