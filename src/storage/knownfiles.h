// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// What a window last read from or wrote to each protocol file: its size and
// a hash of its bytes. Two windows, or two computers on a shared
// folder, may have the same month open; when one saves, the other's next
// save would replace that work after nothing but the routine question.
class KnownFiles {
public:
    // The bytes the window has just read from the file or written to it.
    void remember(const QString &path, QByteArrayView bytes);

    // When the file was last written, if its bytes are no longer those the
    // window last read or wrote there; nothing for a file the window knows
    // nothing of, or one that is as the window left it (a file touched but
    // not changed included). A file that cannot be read counts as changed.
    std::optional<QDateTime> changedSince(const QString &path) const;

private:
    struct Stamp {
        qint64 size = 0;
        QByteArray hash;
    };
    QHash<QString, Stamp> m_stamps;
};

// "Soubor x byl mezitím změněn jinde (uložen 5.1.2027 3:10). Přepsat ho tímto
// protokolem?": the question before a save replaces a file that changed
// since the window read or wrote it.
QString changedElsewhereQuestion(const QString &fileName, const QDateTime &written);
