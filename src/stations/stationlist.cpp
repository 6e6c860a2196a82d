// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/stationlist.h"

#include "platform/error.h"
#include "platform/filefailure.h"
#include "platform/readfile.h"
#include "platform/savefile.h"
#include "platform/textlines.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace {

ProtokolError cannotRead(const QString &path, const QString &reason) {
    return ProtokolError(cannotReadFile(QFileInfo(path).fileName(), reason));
}

ProtokolError cannotWrite(const QString &path, const QString &reason) {
    return ProtokolError(cannotWriteFile(QFileInfo(path).fileName(), reason));
}

// Pair n is line 2n - 1 (code) and line 2n (label), so nothing after this line
// can reach the output.
constexpr int linesUsed = 2 * StationListMaxPairs;

// The station code of pair n: characters 4 and 5 after a "0" for pairs up to
// 99, characters 4 to 6 from pair 100 on; a short line gives what it has.
QByteArray stationCode(const QByteArray &codeLine, int pair) {
    if (pair <= 99)
        return '0' + codeLine.mid(3, 2);
    return codeLine.mid(3, 3);
}

void appendAssignment(QByteArray &out, int pair, char column, const QByteArray &value) {
    out += "stanice[";
    out += QByteArray::number(pair);
    out += ',';
    out += column;
    out += "]:='";
    out += value;
    out += "';\r\n";
}

} // namespace

QByteArray convertStationList(const QByteArray &stationList) {
    const QList<QByteArray> lines = splitLines(stationList, linesUsed);
    const auto line = [&lines](int number) {
        return number <= lines.size() ? lines.at(number - 1) : QByteArray();
    };

    QByteArray out;
    for (int pair = 1; pair <= StationListMaxPairs; ++pair) {
        const QByteArray label = line(2 * pair);
        // Only the label decides: a pair without one is left out, and the
        // pairs after it keep their own numbers.
        if (label.isEmpty())
            continue;
        appendAssignment(out, pair, '1', stationCode(line(2 * pair - 1), pair));
        appendAssignment(out, pair, '2', label);
    }
    return out;
}

void convertStationListFile(const QString &inputPath, const QString &outputPath) {
    // The list is taken as a buffer of 510 lines, up to the limit of every
    // reader; what follows them is never needed, as no line after line 300
    // can change the output anyway.
    constexpr int ReadLines = 510;
    QByteArray stationList;
    bool complete = false;
    if (const std::optional<ReadError> error = readRegularFile(
            inputPath, MaxInputFileBytes, stationList, ReadExtent::Prefix, &complete))
        throw cannotRead(inputPath, error->text());
    if (!complete && stationList.count('\n') < ReadLines)
        throw cannotRead(inputPath,
                         ReadError{ReadFailure::TooLarge, {}, MaxInputFileBytes, {}}.text());

    const QByteArray assignments = convertStationList(stationList);

    // Written aside and renamed over the old output only when complete, so a
    // failure part-way never leaves a truncated STAN.txt behind.
    if (const std::optional<QString> failure = replaceFileContents(outputPath, assignments))
        throw cannotWrite(outputPath, *failure);
}

void convertStationListInDirectory(const QString &directory) {
    const QDir dir(directory);
    convertStationListFile(dir.filePath(QStringLiteral("stanice.txt")),
                           dir.filePath(QStringLiteral("STAN.txt")));
}
