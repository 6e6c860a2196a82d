// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/sheetcontent.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The draft file of a claimed place (draftplace.h) written whole or not at
// all, on the caller's thread or on one of the writer's own.
class DraftWriter {
public:
    // The file, and the protocol folder the drafts written name.
    DraftWriter(const QString &path, const QString &protocolFolder);
    // Whatever was handed over is written before the writer goes.
    ~DraftWriter();
    DraftWriter(const DraftWriter &) = delete;
    DraftWriter &operator=(const DraftWriter &) = delete;

    // Throws ProtokolError with the system's error text.
    void write(const SheetContent &sheet);
    // The same on the writer's thread, so that typing never waits for the
    // disk: the caller only hands the sheet over (its texts are shared, not
    // copied), and a newer sheet handed over before the write began takes
    // its place. How each write ended goes to onWritten, called on the
    // context's thread: nothing for a draft written, a failure's message
    // otherwise. The context must outlive the writer.
    void writeInBackground(const SheetContent &sheet, QObject *context,
                           std::function<void(const std::optional<QString> &failure)> onWritten);
    // The file removed. A write handed over and not begun is dropped; one
    // under way is waited for, so that it cannot bring the file back.
    void remove();

private:
    QString m_path;
    QString m_folder;
    struct Background;
    std::unique_ptr<Background> m_background;
};
