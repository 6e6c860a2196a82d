// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/draft.h"

#include <utility>

DraftStore::DraftStore(const QString &directory, const QString &protocolFolder, int place)
    : DraftStore(DraftPlace(directory, protocolFolder, place)) {}

DraftStore::DraftStore(DraftPlace place)
    : m_place(std::move(place)), m_writer(m_place.path(), m_place.folder()) {}

std::optional<Draft> DraftStore::read() const {
    std::optional<Draft> draft = readDraft(m_place.path());
    if (draft && !m_place.isOwnFolder(draft->folder))
        return std::nullopt;
    return draft;
}

std::unique_ptr<DraftStore> claimOwnDraft(const QString &directory, const QString &protocolFolder) {
    return std::make_unique<DraftStore>(claimOwnPlace(directory, protocolFolder));
}

std::vector<std::unique_ptr<DraftStore>> claimLeftBehindDrafts(const QString &directory,
                                                               const QString &protocolFolder) {
    std::vector<std::unique_ptr<DraftStore>> drafts;
    for (DraftPlace &place : claimLeftBehindPlaces(directory, protocolFolder))
        drafts.push_back(std::make_unique<DraftStore>(std::move(place)));
    return drafts;
}
