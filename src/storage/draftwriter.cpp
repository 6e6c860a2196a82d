// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/draftwriter.h"

#include "platform/error.h"
#include "platform/savefile.h"
#include "storage/draftformat.h"

#include <QDateTime>
#include <QFile>
#include <QObject>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

DraftWriter::DraftWriter(const QString &path, const QString &protocolFolder)
    : m_path(path), m_folder(protocolFolder) {}

// The writer's thread: one sheet waiting at most, the newest.
struct DraftWriter::Background {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<SheetContent> waiting;
    bool writing = false;
    bool stopping = false;
    QObject *context = nullptr;
    std::function<void(const std::optional<QString> &)> onWritten;
    std::thread thread;

    void run(DraftWriter &writer) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return waiting || stopping; });
            if (!waiting)
                return;
            const SheetContent sheet = std::move(*waiting);
            waiting.reset();
            writing = true;
            lock.unlock();
            std::optional<QString> failure;
            try {
                writer.write(sheet);
            } catch (const ProtokolError &e) {
                failure = e.message();
            }
            lock.lock();
            writing = false;
            idle.notify_all();
            if (context) {
                // Queued to the context's thread; the writer, and with it this
                // thread, ends before the context does.
                QMetaObject::invokeMethod(
                    context, [report = onWritten, failure] { report(failure); },
                    Qt::QueuedConnection);
            }
        }
    }
};

DraftWriter::~DraftWriter() {
    if (!m_background)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_background->mutex);
        m_background->stopping = true;
    }
    m_background->wake.notify_all();
    m_background->thread.join();
}

void DraftWriter::writeInBackground(const SheetContent &sheet, QObject *context,
                                    std::function<void(const std::optional<QString> &)> onWritten) {
    if (!m_background) {
        m_background = std::make_unique<Background>();
        m_background->thread = std::thread([this] { m_background->run(*this); });
    }
    {
        const std::lock_guard<std::mutex> lock(m_background->mutex);
        m_background->waiting = sheet;
        m_background->context = context;
        m_background->onWritten = std::move(onWritten);
    }
    m_background->wake.notify_all();
}

void DraftWriter::write(const SheetContent &sheet) {
    // A draft holds names, an address, a telephone number and an e-mail:
    // the user's alone, unlike the protocol saved from it.
    writeFileSafely(m_path, draftBytes(Draft{m_folder, QDateTime::currentDateTimeUtc(), sheet}),
                    FileAccess::OwnerOnly);
}

void DraftWriter::remove() {
    if (m_background) {
        std::unique_lock<std::mutex> lock(m_background->mutex);
        m_background->waiting.reset();
        m_background->idle.wait(lock, [this] { return !m_background->writing; });
    }
    QFile::remove(m_path);
}
