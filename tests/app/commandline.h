// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/files.h"
#include "common/protocolfiles.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program run as a user runs it from a console, and the small archive
// its overview is asked for, shared by the tests of its command line.

// The program as a user runs it on a console: no display, C.UTF-8.
inline QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Standard output goes to the file at `output` when one is named.
inline Run runProgram(const QStringList &arguments, const QString &output = {}) {
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    if (!output.isEmpty())
        program.setStandardOutputFile(output);
    program.start(QStringLiteral(PROTOKOL_EXECUTABLE), arguments);
    Run run;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("<did not finish normally>");
        return run;
    }
    run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Two protocols, a bank statement and a directory named like a protocol, in
// the folder, made if it is not there. The means are worked out by hand in
// overviewTable.
[[nodiscard]] inline bool writeArchive(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    protocolfiles::Protocol july;
    july.station = "\x8e\xef\xe1r, pobo\xe8ka";
    july.month = "7";
    july.monthLength = 31;
    july.days[3] = "8;0;4;12;52;1;3;19;;2;2;;;3;1;Pozn\xe1mka";
    july.days[4] = "9;30;5;14;64;1;2;14;;3;2;;;4;1";
    protocolfiles::Protocol june;
    june.number = "117";
    june.month = "6";
    june.days[31] = "10;0;1;1;11;0;0;0;;0;1;;;2;1";
    return writeBytes(QDir(folder).filePath(QStringLiteral("202307_042.csv")),
                      protocolfiles::bytes(july)) &&
           writeBytes(QDir(folder).filePath(QStringLiteral("202306_117.csv")),
                      protocolfiles::bytes(june)) &&
           writeBytes(QDir(folder).filePath(QStringLiteral("banka.csv")),
                      protocolfiles::BankStatement) &&
           QDir(folder).mkdir(QStringLiteral("x.csv"));
}

inline const QByteArray ArchiveTable =
    "soubor,stanice,cislo,rok,mesic,dny,g,f,r,gc,fc,rc,F,r_nor,r_sou,Oc,Obr,Q\n"
    "202306_117.csv,Hv\xc4\x9bzd\xc3\xa1rna,117,2023,6,1,1,1,11,0,0,0,,0,1,,,2\n"
    "202307_042.csv,\"\xc5\xbd\xc4\x8f\xc3\xa1r, pobo\xc4\x8dka\",042,2023,7,2,"
    "4.5,13,58,1,2.5,16.5,,2.5,2,,,3.5\n";

inline const QString ArchivePassedOver = QStringLiteral(
    "protokol: vynechán soubor „banka.csv“: není to protokol: první řádek nezačíná záhlavím "
    "tabulky „Den;U;T;…“.\n"
    "protokol: vynechán soubor „x.csv“: je to složka.\n");
