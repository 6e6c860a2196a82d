// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/sheetcontent.h"
#include "storage/draft.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class ProtocolSheet;
class QTimer;

// A draft that an earlier window left behind, taken at start to come back in
// a window of its own, with its place, which that window keeps it in.
struct TakenDraft {
    std::unique_ptr<DraftStore> place;
    Draft draft;
};

// What the user took of the drafts offered at start: the sheet to put back on
// this window's sheet, and the drafts for windows of their own, in the order
// they were offered.
struct OfferedDrafts {
    std::optional<SheetContent> here;
    std::vector<TakenDraft> further;
};

// What keeps a sheet from being lost: the sheet as last saved, reopened or
// found at start, and the draft of what has been typed since, written a
// little behind the typing into a place of this window's own in the drafts
// folder. At start it offers the drafts that earlier windows of the folder
// left behind. It reads the sheet and follows its changes; the form puts
// back what it takes.
class SheetSession : public QObject {
public:
    // At most this long after a change the draft of an unsaved sheet is
    // written, however steadily the typing goes on.
    static constexpr int DraftDelayMs = 1000;

    // Claims this window's place for its draft among the drafts kept in
    // draftDirectory for the protocol folder; why none could be claimed is
    // told once the window is shown (shown()). The sheet as it is now counts
    // as saved; every change of it is followed by its draft.
    SheetSession(const ProtocolSheet &sheet, Dialogs &dialogs, const QString &draftDirectory,
                 const QString &protocolFolder, QObject *parent = nullptr);
    ~SheetSession() override;

    // The window is on the screen: a draft folder that took no draft at start
    // is told of now.
    void shown();
    // Whether the header or the day rows differ from what was last saved,
    // reopened or found at start; the sums rows do not count.
    bool hasUnsavedChanges() const;
    // What the sheet is compared with from now on; no draft is needed.
    void markSaved();
    // Stops the pending draft and removes the one written.
    void discardDraft();
    // A change of the sheet: the draft follows a little later.
    void sheetChanged();
    // Writes the draft while the sheet has unsaved changes, removes it
    // otherwise.
    void keepDraft();
    // At start: offers, one after another, the drafts that windows of this
    // folder left behind. The first one taken is to come back on this sheet,
    // whose draft is kept in that draft's place from now on; each further
    // one in a window of its own.
    OfferedDrafts offerDrafts();
    // The sheet keeps its draft in the place of a draft left behind from now
    // on (a window opened for a further draft).
    void takeOverDraft(std::unique_ptr<DraftStore> place);
    // Where this window's draft is kept, if it has a place.
    QString draftPath() const;

private:
    // Says that this window keeps no draft, and why: once, until a draft
    // is written again.
    void draftsOff(const QString &reason);

    const ProtocolSheet &m_sheet;
    Dialogs &m_dialogs;
    QString m_draftDirectory;
    QString m_protocolFolder;
    SheetContent m_savedContent;
    // Where this window keeps its draft; null while the draft folder cannot
    // take one.
    std::unique_ptr<DraftStore> m_draft;
    // Why no place could be claimed at start, told once the window is shown.
    QString m_draftsOffAtStart;
    QTimer *m_draftTimer = nullptr;
    bool m_draftFailureShown = false;
    bool m_draftTakenOver = false;
};
