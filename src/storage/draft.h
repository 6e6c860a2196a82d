// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/sheetcontent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;
class QObject;

// A sheet with changes that were never saved, kept aside so that a closed
// box that was not asked, a power cut or a crash does not lose an evening's
// typing. The protocol files are not touched: the draft lives in the user's
// application-data folder, one for each protocol folder.
struct Draft {
    QString folder;    // the protocol folder the sheet was typed in
    QDateTime written; // when the draft was written
    SheetContent sheet;
};

// The draft as the bytes of its file (UTF-8 JSON), and back. Reading throws
// ProtokolError saying what is wrong with bytes that are no whole draft.
QByteArray draftBytes(const Draft &draft);
Draft parseDraft(const QByteArray &bytes);

// Where the drafts are kept: the application-data folder of the user.
QString draftDirectory();

// One draft file of a protocol folder. Each window typing in a folder keeps a
// draft of its own: the folder has numbered places for drafts, and a window
// claims one with a lock. The claim of a window that ended without closing (a
// crash, a killed process) can be taken over, and with it the draft that
// window left behind.
class DraftStore {
public:
    // Place 1 has the name drafts had when a folder had only one.
    DraftStore(const QString &directory, const QString &protocolFolder, int place = 1);
    ~DraftStore();
    DraftStore(const DraftStore &) = delete;
    DraftStore &operator=(const DraftStore &) = delete;

    enum class Claim {
        Taken,
        // A running window keeps its draft here.
        Held,
        // The draft folder cannot be made or written; failure() says why.
        Failed,
    };
    Claim claim();
    QString failure() const { return m_failure; }

    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    int place() const { return m_place; }

    // Written whole or not at all; throws ProtokolError with the system's
    // error text.
    void write(const SheetContent &sheet);
    // The same on a thread of the store's own, so that typing never waits
    // for the disk: the caller only hands the sheet over (its texts are
    // shared, not copied), and a newer sheet handed over before the write
    // began takes its place. A failure's message goes to onFailure, called
    // on the context's thread; the context must outlive the store. Whatever
    // was handed over is written before the store goes.
    void writeInBackground(const SheetContent &sheet, QObject *context,
                           std::function<void(const QString &message)> onFailure);
    // Nothing when no draft is there or the draft is another folder's.
    // Throws ProtokolError when the file is there but is no whole draft.
    std::optional<Draft> read() const;
    // A write handed over and not begun is dropped; one under way is waited
    // for, so that it cannot bring the file back.
    void remove();
    // A damaged draft is put aside under a name no other file has, so that
    // it is not offered again and nothing is deleted or replaced. The name it
    // was put aside under, or nothing when it could not be moved (then it
    // stays where it is).
    std::optional<QString> setAside();

private:
    QString m_directory;
    QString m_folder;
    int m_place;
    QString m_path;
    QString m_failure;
    std::unique_ptr<QLockFile> m_lock;
    struct Writer;
    std::unique_ptr<Writer> m_writer;
};

// The place where a new window of the folder keeps its draft: the first one
// that no running window holds and no draft left behind fills, so that the
// window overwrites no draft but its own. Throws ProtokolError saying why
// when the draft folder cannot take one.
std::unique_ptr<DraftStore> claimOwnDraft(const QString &directory, const QString &protocolFolder);

// The drafts the folder's windows left behind when they ended without
// closing, each claimed for the caller, in the order of their places. Places
// a running window holds, and those that cannot be claimed, are passed over.
std::vector<std::unique_ptr<DraftStore>> claimLeftBehindDrafts(const QString &directory,
                                                               const QString &protocolFolder);
