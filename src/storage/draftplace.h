// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// Where the drafts are kept: the application-data folder of the user.
QString draftDirectory();

// Where one window keeps the draft of its unsaved sheet, and that it keeps
// it alone. Each window typing in a protocol folder keeps a draft of its own:
// the folder has numbered places for drafts, each a file named by the
// folder, and a window claims one with a lock. The claim of a window that
// ended without closing (a crash, a killed process) can be taken over, and
// with it the draft that window left behind. What the file holds is
// draftformat.h's; writing it, draftwriter.h's.
class DraftPlace {
public:
    // Place 1 has the name drafts had when a folder had only one.
    DraftPlace(const QString &directory, const QString &protocolFolder, int place = 1);
    ~DraftPlace();
    DraftPlace(DraftPlace &&) noexcept;
    DraftPlace &operator=(DraftPlace &&) noexcept;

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
    // The file of the place's lock.
    QString lockPath() const;
    // The protocol folder, as the system names it.
    QString folder() const { return m_folder; }
    int place() const { return m_place; }
    // Whether a draft that names this protocol folder, under any spelling,
    // is one of this folder's: a file in the place may name another.
    bool isOwnFolder(const QString &protocolFolder) const;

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
};

// The place where a new window of the folder keeps its draft, claimed: the
// first one that no running window holds and no draft left behind fills, so
// that the window overwrites no draft but its own. Throws ProtokolError
// saying why when the draft folder cannot take one.
DraftPlace claimOwnPlace(const QString &directory, const QString &protocolFolder);

// The places where the folder's windows left drafts behind when they ended
// without closing, each claimed for the caller, in the order of their
// numbers. Places a running window holds, and those that cannot be claimed,
// are passed over.
std::vector<DraftPlace> claimLeftBehindPlaces(const QString &directory,
                                              const QString &protocolFolder);
