#pragma once

#include "protocol/sheetcontent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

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

// The draft of one protocol folder. Only one window keeps a folder's draft
// at a time: the one that claimed it first; the claim of a window that ended
// without closing (a crash, a killed process) is taken over.
class DraftStore {
public:
    DraftStore(const QString &directory, const QString &protocolFolder);
    ~DraftStore();
    DraftStore(const DraftStore &) = delete;
    DraftStore &operator=(const DraftStore &) = delete;

    // False when another running window keeps the folder's draft, or the
    // draft folder cannot be made.
    bool claim();
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }

    // Written whole or not at all; throws ProtokolError with the system's
    // error text.
    void write(const SheetContent &sheet);
    // Nothing when no draft is there or the draft is another folder's.
    // Throws ProtokolError when the file is there but is no whole draft.
    std::optional<Draft> read() const;
    void remove();
    // A damaged draft is put aside under a name of its own, so that it is
    // not offered again but nothing is deleted.
    void setAside();

private:
    QString m_directory;
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
