// SPDX-License-Identifier: GPL-3.0-or-later
// The station list conversion on any bytes, against a plain reading of the
// rules: pair n is line 2n - 1 (code) and line 2n (label), a pair without a
// label is left out, and the bytes are copied as they stand.

#include "fuzzcheck.h"

#include "stations/stationlist.h"

#include <QList>
#include <cstdint>

namespace {

QList<QByteArray> referenceLines(const QByteArray &input) {
    QList<QByteArray> lines = input.split('\n');
    // A text ending in LF has no line after it; the last piece of one that
    // does not is a line with any CR it holds.
    const bool endsInLineFeed = input.endsWith('\n');
    if (endsInLineFeed || input.isEmpty())
        lines.removeLast();
    const qsizetype ended = endsInLineFeed ? lines.size() : lines.size() - 1;
    for (qsizetype i = 0; i < ended; ++i) {
        if (lines[i].endsWith('\r'))
            lines[i].chop(1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray output = convertStationList(input);

    const QList<QByteArray> lines = referenceLines(input);
    const auto line = [&lines](int number) {
        return number <= lines.size() ? lines[number - 1] : QByteArray();
    };
    QByteArray expected;
    for (int pair = 1; pair <= StationListMaxPairs; ++pair) {
        const QByteArray label = line(2 * pair);
        if (label.isEmpty())
            continue;
        const QByteArray codeLine = line(2 * pair - 1);
        const QByteArray code = pair < 100 ? "0" + codeLine.mid(3, 2) : codeLine.mid(3, 3);
        const QByteArray n = QByteArray::number(pair);
        expected += "stanice[" + n + ",1]:='" + code + "';\r\n";
        expected += "stanice[" + n + ",2]:='" + label + "';\r\n";
    }
    FUZZ_CHECK_EQUAL(output, expected);
    return 0;
}
