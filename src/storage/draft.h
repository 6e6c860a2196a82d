// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/draftformat.h"
#include "storage/draftplace.h"
#include "storage/draftwriter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

// The draft of one window: its place (draftplace.h) and the writing of its
// file (draftwriter.h), together as the sheet's session uses them.
class DraftStore {
public:
    DraftStore(const QString &directory, const QString &protocolFolder, int place = 1);
    explicit DraftStore(DraftPlace place);
    DraftStore(const DraftStore &) = delete;
    DraftStore &operator=(const DraftStore &) = delete;

    using Claim = DraftPlace::Claim;
    Claim claim() { return m_place.claim(); }
    QString failure() const { return m_place.failure(); }

    QString path() const { return m_place.path(); }
    QString folder() const { return m_place.folder(); }
    int place() const { return m_place.place(); }

    void write(const SheetContent &sheet) { m_writer.write(sheet); }
    void writeInBackground(const SheetContent &sheet, QObject *context,
                           std::function<void(const std::optional<QString> &failure)> onWritten) {
        m_writer.writeInBackground(sheet, context, std::move(onWritten));
    }
    // Nothing when no draft is there or the draft is another folder's.
    // Throws ProtokolError when the file is there but is no whole draft.
    std::optional<Draft> read() const;
    void remove() { m_writer.remove(); }
    std::optional<QString> setAside() { return m_place.setAside(); }

private:
    // The place first: the writer, which finishes its last write when it
    // goes, goes before the claim is given up.
    DraftPlace m_place;
    DraftWriter m_writer;
};

// claimOwnPlace and claimLeftBehindPlaces, each place with its writer.
std::unique_ptr<DraftStore> claimOwnDraft(const QString &directory, const QString &protocolFolder);
std::vector<std::unique_ptr<DraftStore>> claimLeftBehindDrafts(const QString &directory,
                                                               const QString &protocolFolder);
