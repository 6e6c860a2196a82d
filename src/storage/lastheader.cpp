#include "storage/lastheader.h"

#include "platform/error.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int SkippedFields = 19;

struct Candidate {
    QString name;
    QString path;
    qint64 step; // last-write time in two-second steps
};

qint64 twoSecondStep(const QDateTime &time) {
    const qint64 seconds = time.toSecsSinceEpoch();
    // Floor division: the steps of times before 1970 must not shift.
    return seconds >= 0 ? seconds / 2 : -((-seconds + 1) / 2);
}

// A listing that does not depend on the file system's or the locale's order.
bool listedBefore(const QString &a, const QString &b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

std::optional<ProtocolHeader> readHeader(const QString &path) {
    // Only a regular file is opened: a directory cannot be read, and opening a
    // named pipe would wait for a writer that may never come.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    qint64 budget = MaxInputFileBytes;
    const std::optional<QByteArray> first = readLineWithin(file, budget);
    if (!first || !isProtocolFirstLine(decodeLine(*first)) || !file.seek(0))
        return std::nullopt;
    return readHeaderLines(file);
}

} // namespace

std::optional<ProtocolHeader> readHeaderLines(QIODevice &device) {
    ProtocolHeader header;
    qint64 budget = MaxInputFileBytes;
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        if (device.atEnd())
            break; // the lines missing at the end read as empty values
        const std::optional<QByteArray> raw = readLineWithin(device, budget);
        if (!raw)
            return std::nullopt;
        header.values[f] = restoredHeaderValue(decodeLine(*raw));
    }
    return header;
}

bool hasProtocolExtension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot);
    static constexpr char16_t Csv[] = u".CSV";
    if (extension.size() != 4)
        return false;
    for (qsizetype i = 0; i < 4; ++i) {
        char16_t c = extension[i].unicode();
        // Only a to z are turned to capitals; no other letter may stand in
        // for one of them.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != Csv[i])
            return false;
    }
    return true;
}

QStringList protocolFilesNewestFirst(const QString &directory) {
    const QDir dir(directory);
    QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), listedBefore);

    std::vector<Candidate> candidates;
    for (const QString &name : std::as_const(names)) {
        if (!hasProtocolExtension(name))
            continue;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        candidates.push_back({name, path, twoSecondStep(info.lastModified())});
    }
    // Stable: among equal steps the order of the listing stays.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.step > b.step; });

    QStringList result;
    for (const Candidate &c : candidates)
        result.append(c.name);
    return result;
}

bool isProtocolFirstLine(const QString &line) {
    static const QString captions = [] {
        QString row;
        for (const QString &caption : ColumnCaptions)
            row += caption + u';';
        return row;
    }();
    return line.startsWith(captions);
}

QString restoredHeaderValue(QString line) {
    for (int i = 0; i < SkippedFields; ++i) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0)
            break;
        line.remove(0, semicolon + 1);
    }
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon >= 0)
        line.remove(semicolon, 1);
    return line;
}

std::optional<ProtocolHeader> readFirstHeader(const QString &directory, const QStringList &names) {
    const QDir dir(directory);
    for (const QString &name : names) {
        if (std::optional<ProtocolHeader> header = readHeader(dir.filePath(name)))
            return header;
    }
    return std::nullopt;
}

std::optional<ProtocolHeader> readLastHeader(const QString &directory) {
    try {
        return readFirstHeader(directory, protocolFilesNewestFirst(directory));
    } catch (const std::exception &) {
        // A header that cannot be restored is no reason to stop the start: the
        // form keeps the values it starts with.
    }
    return std::nullopt;
}
