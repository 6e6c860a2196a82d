// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Files and folders of the program's own that hold the user's data (the
// drafts: names, address, telephone, e-mail) are the user's alone, whatever
// the umask, as the XDG base directory rules make data folders. On Windows
// the user's local AppData is the user's already; nothing is changed there.

// Makes the folder with every missing level above it, each made readable by
// its owner alone; levels that are there keep their mode (they are the
// user's). True when the folder is there afterwards.
bool makePrivateFolder(const QString &folder);

// Makes a file that is there readable and writable by its owner alone; true
// when it is so (always on Windows). A symbolic link at the path is not
// followed: false, and nothing changes.
bool makeOwnerOnly(const QString &path);
