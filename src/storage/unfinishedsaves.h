// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// What a save that was cut off (the program killed, the computer switched
// off) left in the protocol folder: the writer's own temporary file
// (savefile.h), which was to take the place of a file once written whole.

// A temporary file that holds a whole protocol, newer than the file it was
// to replace, or that file is gone: the save can still be finished.
struct UnfinishedSave {
    QString temporaryPath;
    // The file it was to replace.
    QString path;
    QDateTime written;
};

// How long a temporary file is left alone: another window may be writing
// it right now.
inline constexpr qint64 TemporaryFileGraceSeconds = 60;

// Looks at the writer's temporary files among the names of the folder's
// entries, as the start's one listing of the folder found them (its own
// names only; links, folders and any other name are never touched). Those written within
// the last minute stay as they are. A whole protocol newer than its file, or
// whose file is gone, is handed back, for the user to decide; every other
// one (cut off, older than its file, or of a file that is no protocol, as
// the page image or a PDF) is removed.
std::vector<UnfinishedSave>
sweepTemporaryFiles(const QString &folder, const std::vector<QString> &names,
                    const QDateTime &now = QDateTime::currentDateTimeUtc());

// The question whether to finish the save: "Ano" puts the temporary file in
// place of its file, "Ne" removes it.
QString finishSaveQuestion(const UnfinishedSave &save);

// Puts the temporary file in its file's place, under the writers' rule (no
// link followed), or, when the user declined, removes it. Throws
// ProtokolError saying why when the file cannot take its place.
void finishSave(const UnfinishedSave &save);
void dropSave(const UnfinishedSave &save);
