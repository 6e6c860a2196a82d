// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the protocol files are kept. Started in a folder from a terminal,
// that folder. Started in the home folder (as a desktop menu starts
// programs), in the program's own folder (as the Start menu and a double
// click in Windows' Explorer start it) or in a folder that cannot be
// written, the "Protokol" folder of
// the user's documents, created when it is first needed; protocols would
// otherwise pile up among the user's own files, and any newer CSV there
// would be taken for the last protocol. A folder named on the command line
// is used as it is.
struct ProtocolFolder {
    QString path;  // absolute; empty when the named folder cannot be used
    QString error; // why not, in Czech
};

ProtocolFolder chooseProtocolFolder(const QString &namedFolder, const QString &currentFolder,
                                    const QString &homeFolder, const QString &programFolder,
                                    const QString &documentsFolder);

// The same for this process: the folder named on the command line (empty for
// none), the current folder, the home folder, the program's folder and the
// documents folder of the system.
ProtocolFolder chooseProtocolFolder(const QString &namedFolder);

// Whether a new file can be made in the folder: tried, not judged from the
// permission bits, which do not bind every user alike.
bool folderTakesNewFiles(const QString &folder);
