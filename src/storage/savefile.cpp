#include "storage/savefile.h"

#include "platform/error.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void throwWriteError(const QString &path, const QString &systemText) {
    throw ProtokolError(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(path, systemText));
}

} // namespace

bool fileExists(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

void writeFileSafely(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure half-way would
    // leave a damaged protocol where a good one was.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throwWriteError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString text = file.errorString();
        file.cancelWriting();
        throwWriteError(path, text);
    }
    if (!file.commit())
        throwWriteError(path, file.errorString());
}
