// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/sheetcontent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// A sheet with changes that were never saved, kept aside so that a closed
// box that was not asked, a power cut or a crash does not lose an evening's
// typing. The protocol files are not touched: the draft lives in the user's
// application-data folder (draftplace.h says where).
struct Draft {
    QString folder;    // the protocol folder the sheet was typed in
    QDateTime written; // when the draft was written
    SheetContent sheet;
};

// The draft as the bytes of its file (UTF-8 JSON), and back. Reading throws
// ProtokolError saying what is wrong with bytes that are no whole draft.
QByteArray draftBytes(const Draft &draft);
Draft parseDraft(const QByteArray &bytes);

// The draft in the file at the path; nothing when no file the program could
// have written is there. Throws ProtokolError when the file cannot be read or
// is no whole draft.
std::optional<Draft> readDraft(const QString &path);
