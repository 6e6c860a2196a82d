// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/files.h"
#include "common/posix.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The sample protocols and the child program the fault tests share.

inline const QString DataDir = QStringLiteral(TEST_DATA);

inline QByteArray protocol(const QString &name) {
    return readBytes(DataDir + QStringLiteral("/protocols/") + name);
}

// Runs faultchild in the directory, under a limit on the size of the files it
// writes (none when negative), and gives the boxes it showed.
inline QStringList
runChild(const QString &dir, const QString &action, qint64 limit,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(QStringLiteral(FAULTCHILD));
    child.setArguments({dir, action});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    posix::limitFileSize(child, limit);
    child.start();
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return {QStringLiteral("faultchild failed: ") + child.errorString()};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
