// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetsession.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "protocol/header.h"
#include "protocol/protocolsheet.h"

#include <QDir>
#include <QTimer>

#include <optional>
#include <utility>

SheetSession::SheetSession(const ProtocolSheet &sheet, Dialogs &dialogs,
                           const QString &draftDirectory, const QString &protocolFolder,
                           QObject *parent)
    : QObject(parent), m_sheet(sheet), m_dialogs(dialogs), m_draftDirectory(draftDirectory),
      m_protocolFolder(protocolFolder), m_savedContent(sheet.content()) {
    try {
        m_draft = claimOwnDraft(m_draftDirectory, m_protocolFolder);
    } catch (const ProtokolError &e) {
        m_draftsOffAtStart = e.message();
    }
    m_draftTimer = new QTimer(this);
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(DraftDelayMs);
    connect(m_draftTimer, &QTimer::timeout, this, [this] { keepDraft(); });
    connect(&m_sheet, &ProtocolSheet::changed, this, [this] { sheetChanged(); });
}

SheetSession::~SheetSession() = default;

void SheetSession::shown() {
    if (!m_draftsOffAtStart.isEmpty())
        draftsOff(m_draftsOffAtStart);
}

bool SheetSession::hasUnsavedChanges() const {
    return m_sheet.content() != m_savedContent;
}

void SheetSession::markSaved() {
    m_savedContent = m_sheet.content();
    discardDraft();
}

void SheetSession::discardDraft() {
    m_draftTimer->stop();
    if (m_draft)
        m_draft->remove();
}

void SheetSession::sheetChanged() {
    // Not restarted by every change: steady typing without a pause reaches
    // the draft too.
    if (!m_draftTimer->isActive())
        m_draftTimer->start();
}

void SheetSession::keepDraft() {
    const SheetContent content = m_sheet.content();
    if (content == m_savedContent) {
        if (m_draft)
            m_draft->remove();
        return;
    }
    try {
        // A draft folder that could take no draft at start may take one now.
        if (!m_draft)
            m_draft = claimOwnDraft(m_draftDirectory, m_protocolFolder);
    } catch (const ProtokolError &e) {
        draftsOff(e.message());
        return;
    }
    // The disk may take milliseconds to have the file safe; the typing does
    // not wait for it.
    m_draft->writeInBackground(content, this, [this](const std::optional<QString> &failure) {
        if (failure)
            draftsOff(*failure);
        else
            m_draftFailureShown = false;
    });
}

void SheetSession::draftsOff(const QString &reason) {
    // Typing goes on whatever happens to the draft; the user hears of it
    // once an outage, not at every key. A draft written again ends the
    // outage: a failure after it is news.
    if (m_draftFailureShown)
        return;
    m_draftFailureShown = true;
    m_dialogs.message(
        QStringLiteral("Rozpracovaný protokol nelze průběžně zálohovat: %1").arg(reason));
}

OfferedDrafts SheetSession::offerDrafts() {
    OfferedDrafts taken;
    for (std::unique_ptr<DraftStore> &place :
         claimLeftBehindDrafts(m_draftDirectory, m_protocolFolder)) {
        std::optional<Draft> draft;
        try {
            draft = place->read();
        } catch (const ProtokolError &e) {
            const std::optional<QString> aside = place->setAside();
            const QString damaged =
                QStringLiteral("Neuložený protokol z minula nelze obnovit, jeho záloha je "
                               "poškozená (%1). ")
                    .arg(e.message());
            m_dialogs.message(damaged + (aside
                                             ? QStringLiteral("Byla odložena jako „%1“.")
                                                   .arg(QDir::toNativeSeparators(*aside))
                                             : QStringLiteral("Zůstává v souboru „%1“.")
                                                   .arg(QDir::toNativeSeparators(place->path()))));
            continue;
        }
        // Another folder's draft is left alone.
        if (!draft)
            continue;
        const ProtocolHeader &h = draft->sheet.header;
        const QString what = QStringLiteral("stanice %1, %2/%3")
                                 .arg(h[ProtocolHeader::StationNumber], h[ProtocolHeader::Month],
                                      h[ProtocolHeader::Year]);
        const QString when = draft->written.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
        const QString question =
            m_draftTakenOver
                ? QStringLiteral("Byl nalezen další neuložený protokol (%1, rozepsáno %2). "
                                 "Obnovit ho v novém okně?")
                : QStringLiteral("Byl nalezen neuložený protokol (%1, rozepsáno %2). Obnovit?");
        if (!m_dialogs.question(question.arg(what, when))) {
            place->remove();
            continue;
        }
        if (!m_draftTakenOver) {
            takeOverDraft(std::move(place));
            taken.here = draft->sheet;
            continue;
        }
        taken.further.push_back(TakenDraft{std::move(place), std::move(*draft)});
    }
    return taken;
}

void SheetSession::takeOverDraft(std::unique_ptr<DraftStore> place) {
    // The place claimed at start holds nothing yet; the draft's own place
    // keeps the sheet from now on, so that it is never without a draft.
    m_draft = std::move(place);
    m_draftTakenOver = true;
}

QString SheetSession::draftPath() const {
    return m_draft ? m_draft->path() : QString();
}
