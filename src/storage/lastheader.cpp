// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lastheader.h"

#include "platform/dirlisting.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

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

} // namespace

bool listedBefore(const QString &a, const QString &b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

ProtocolHeader restoredHeader(const ParsedProtocol &protocol) {
    ProtocolHeader header;
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
        header.values[f] =
            protocolfile::restoredHeaderValue(protocol.line(protocolfile::lineOfHeaderField(f)));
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

std::optional<ProtocolHeader> readLastHeader(const QString &directory) {
    try {
        return readLastHeader(directory, listTimedEntries(directory, hasProtocolExtension));
    } catch (const std::exception &) {
        // A header that cannot be restored is no reason to stop the start.
    }
    return std::nullopt;
}

std::optional<ProtocolHeader> readLastHeader(const QString &directory,
                                             std::vector<TimedEntry> candidates) {
    try {
        std::erase_if(candidates,
                      [](const TimedEntry &entry) { return !hasProtocolExtension(entry.name); });
        // A folder may hold a central office's archive: the newest entry is
        // picked in one pass, and only when it cannot be read is the next
        // one looked for. Sorting them all would cost more than the rest of
        // the start.
        const QDir dir(directory);
        // Only the header's lines are read and checked: a line too long
        // further down is no reason to pass a protocol over here.
        ProtocolReader reader;
        while (!candidates.empty()) {
            const auto newest = std::min_element(candidates.begin(), candidates.end(), newerFirst);
            if (!reader.loadStart(dir.filePath(newest->name), protocolfile::HeaderValueLineCount))
                return restoredHeader(reader.parsed());
            *newest = std::move(candidates.back());
            candidates.pop_back();
        }
    } catch (const std::exception &) {
        // A header that cannot be restored is no reason to stop the start: the
        // form keeps the values it starts with.
    }
    return std::nullopt;
}
