// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lastheader.h"

#include "platform/dirlisting.h"
#include "platform/error.h"
#include "platform/textlines.h"
#include "storage/protocoltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int SkippedFields = 19;

qint64 twoSecondStep(qint64 seconds) {
    // Floor division: the steps of times before 1970 must not shift.
    return seconds >= 0 ? seconds / 2 : -((-seconds + 1) / 2);
}

// Newer first, by two-second steps; among equal steps the one listed
// first. Names in a directory differ, so the order is total.
bool newerFirst(const TimedEntry &a, const TimedEntry &b) {
    const qint64 stepA = twoSecondStep(a.modifiedSeconds);
    const qint64 stepB = twoSecondStep(b.modifiedSeconds);
    if (stepA != stepB)
        return stepA > stepB;
    return listedBefore(a.name, b.name);
}

// Every protocol entry with its time: one look at each, nothing converted to
// local time, nothing sorted.
std::vector<TimedEntry> protocolCandidates(const QString &directory) {
    return listTimedEntries(directory, hasProtocolExtension);
}

std::optional<ProtocolHeader> readHeader(const QString &path) {
    // Only a regular file is opened: a directory cannot be read, and opening a
    // named pipe would wait for a writer that may never come.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<ProtocolStart> start = protocolStart(file);
    if (!start || !file.seek(start->textOffset))
        return std::nullopt;
    return readHeaderLines(file, start->encoding);
}

} // namespace

bool listedBefore(const QString &a, const QString &b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

std::optional<ProtocolHeader> readHeaderLines(QIODevice &device, TextEncoding encoding) {
    ProtocolHeader header;
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f) {
        if (device.atEnd())
            break; // the lines missing at the end read as empty values
        const std::optional<QByteArray> raw = readProtocolLine(device);
        if (!raw)
            return std::nullopt;
        header.values[f] = restoredHeaderValue(decodeLine(*raw, encoding));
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
    std::vector<TimedEntry> candidates = protocolCandidates(directory);
    std::sort(candidates.begin(), candidates.end(), newerFirst);
    QStringList result;
    for (const TimedEntry &c : candidates)
        result.append(c.name);
    return result;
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
        // A folder may hold a central office's archive: the newest entry is
        // picked in one pass, and only when it cannot be read is the next
        // one looked for. Sorting them all would cost more than the rest of
        // the start.
        std::vector<TimedEntry> candidates = protocolCandidates(directory);
        const QDir dir(directory);
        while (!candidates.empty()) {
            const auto newest = std::min_element(candidates.begin(), candidates.end(), newerFirst);
            if (std::optional<ProtocolHeader> header = readHeader(dir.filePath(newest->name)))
                return header;
            *newest = std::move(candidates.back());
            candidates.pop_back();
        }
    } catch (const std::exception &) {
        // A header that cannot be restored is no reason to stop the start: the
        // form keeps the values it starts with.
    }
    return std::nullopt;
}
