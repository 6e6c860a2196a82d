// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// An entry of a directory with its last-write time as the system keeps it:
// whole seconds since 1970, rounded down, of the entry or, for a link, of
// what it points to.
struct TimedEntry {
    QString name;
    qint64 modifiedSeconds = 0;
};

// The entries of every kind (directories and hidden ones included) whose
// names the filter takes, in the system's order, with one look at each
// entry taken and none at the others. Entries that are gone before they are
// looked at, or whose link leads nowhere, are left out; a directory that
// cannot be read has none. No time is converted to local time, so a folder
// of many thousand entries costs little more than reading the folder.
std::vector<TimedEntry> listTimedEntries(const QString &directory,
                                         const std::function<bool(QStringView)> &takes);

// The names of the entries of every kind (directories, hidden ones and links
// leading nowhere included) that the filter takes, in the system's order,
// without a look at any entry: only the folder is read. A directory that
// cannot be read has none.
std::vector<QString> listEntryNames(const QString &directory,
                                    const std::function<bool(QStringView)> &takes);
