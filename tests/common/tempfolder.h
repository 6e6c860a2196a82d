// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A test's temporary folder is Qt's own QTemporaryDir: a fresh folder in the
// system's temporary folder (TMPDIR; TMP or TEMP on Windows), removed with
// everything in it when it goes, reached through path() and filePath(name).
// What the tests add is the check that the system made it, right where it is
// made: a test that went on without it would work on an empty path, in the
// current folder.

// Why the folder is not there: where it was to be made, and the system's
// reason.
inline QByteArray temporaryFolderFailure(const QTemporaryDir &folder) {
    return QStringLiteral("no temporary folder could be made in %1: %2")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), folder.errorString())
        .toLocal8Bit();
}

// Fails the test here when the folder was not made; for a folder the test
// keeps elsewhere, such as one init() makes anew for every test function.
#define VERIFY_TEMP_FOLDER(folder)                                                                 \
    QVERIFY2((folder).isValid(), temporaryFolderFailure(folder).constData())

// Declares a fresh temporary folder `name` for the rest of the scope, as
// QFETCH declares a variable, and fails the test here when the system gives
// none.
#define TEMP_FOLDER(name)                                                                          \
    const QTemporaryDir name;                                                                      \
    VERIFY_TEMP_FOLDER(name)
