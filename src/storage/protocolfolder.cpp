// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocolfolder.h"

#include "platform/visibletext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Settles on one folder by falling through candidates in order: the named folder, the current one,
// then "Protokol" under the documents. The one-argument overload collects this process's folders
// and hands them to the five-argument one, which tests them on disk. A named folder that fails
// ends the choice with an error instead of falling through.
bool sameFolder(const QString &a, const QString &b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    // Canonical paths resolve symbolic links and are empty for a missing path, so two missing
    // folders do not compare equal.
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool folderTakesNewFiles(const QString &folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // The X's become a unique name, so no existing file is touched; the probe's destructor deletes
    // the file.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".protokol-XXXXXX")));
    return probe.open();
}

ProtocolFolder chooseProtocolFolder(const QString &namedFolder, const QString &currentFolder,
                                    const QString &homeFolder, const QString &programFolder,
                                    const QString &documentsFolder) {
    if (!namedFolder.isEmpty()) {
        const QFileInfo named(namedFolder);
        if (!named.isDir()) {
            return {QString(), QStringLiteral("Složka „%1“ neexistuje nebo to není složka.")
                                   .arg(visibleText(namedFolder))};
        }
        return {named.absoluteFilePath(), QString()};
    }
    // A per-user install on Windows can be written to: its folder would take
    // the protocols as readily as the home folder would.
    if (!sameFolder(currentFolder, homeFolder) && !sameFolder(currentFolder, programFolder) &&
        folderTakesNewFiles(currentFolder))
        return {QFileInfo(currentFolder).absoluteFilePath(), QString()};
    const QString protocols = QDir(documentsFolder).filePath(QStringLiteral("Protokol"));
    if (QDir().mkpath(protocols))
        return {protocols, QString()};
    // Nowhere better: the current folder, where saving will say what fails.
    return {QFileInfo(currentFolder).absoluteFilePath(), QString()};
}

ProtocolFolder chooseProtocolFolder(const QString &namedFolder) {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::home().filePath(QStringLiteral("Documents"));
    return chooseProtocolFolder(namedFolder, QDir::currentPath(), QDir::homePath(),
                                QCoreApplication::applicationDirPath(), documents);
}
