// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/sheetcontent.h"

#include <QObject>
#include <QString>

#include <memory>

class Dialogs;
class DraftStore;
class QTimer;
struct Draft;

// What the session needs of the sheet it looks after: what the sheet holds,
// a draft's sheet put back on it, and another window for a further draft.
class SheetHost {
public:
    virtual ~SheetHost() = default;
    // The sheet as the user has it now, an open cell editor's text included.
    virtual SheetContent currentContent() const = 0;
    // Puts a draft's sheet on the sheet, as a reopened protocol is put there.
    virtual void showDraftSheet(const SheetContent &sheet) = 0;
    // A further draft taken at start comes back in a window of its own; the
    // further-th such window stands that many steps aside.
    virtual void openFurtherDraft(int further, std::unique_ptr<DraftStore> place,
                                  const Draft &draft) = 0;

protected:
    SheetHost() = default;
    SheetHost(const SheetHost &) = default;
    SheetHost &operator=(const SheetHost &) = default;
};

// What keeps a sheet from being lost: the sheet as last saved, reopened or
// found at start, and the draft of what has been typed since, written a
// little behind the typing into a place of this window's own in the drafts
// folder. At start it offers the drafts that earlier windows of the folder
// left behind.
class SheetSession : public QObject {
public:
    // At most this long after a change the draft of an unsaved sheet is
    // written, however steadily the typing goes on.
    static constexpr int DraftDelayMs = 1000;

    // Claims this window's place for its draft among the drafts kept in
    // draftDirectory for the protocol folder; why none could be claimed is
    // told once the window is shown (shown()). The host's sheet as it is now
    // counts as saved.
    SheetSession(SheetHost &host, Dialogs &dialogs, const QString &draftDirectory,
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
    // folder left behind. The first one taken comes back in this window,
    // each further one in a window of its own.
    void offerDrafts();
    // The sheet of a draft left behind comes back here, and the window keeps
    // its draft in that draft's place from now on.
    void takeOverDraft(std::unique_ptr<DraftStore> place, const Draft &draft);
    // Where this window's draft is kept, if it has a place.
    QString draftPath() const;

private:
    // Says once that this window keeps no draft, and why.
    void draftsOff(const QString &reason);

    SheetHost &m_host;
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
