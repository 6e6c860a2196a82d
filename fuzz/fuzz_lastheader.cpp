// The start-up header reader on any bytes: it reads line by line from the
// file, and must cut the same 20 values as the whole text split into lines by
// the rule every reader shares, or give none when one of the 20 is longer than
// a protocol's line may be.

#include "fuzzcheck.h"

#include "platform/cp1250.h"
#include "platform/textlines.h"
#include "storage/lastheader.h"

#include <QBuffer>
#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    const std::optional<ProtocolHeader> header = readHeaderLines(buffer);
    const QList<QByteArray> rawLines = splitLines(bytes, ProtocolHeader::FieldCount);
    const bool overlong = std::any_of(rawLines.begin(), rawLines.end(), [](const QByteArray &line) {
        return line.size() > MaxLineBytes;
    });
    FUZZ_CHECK_EQUAL(header.has_value(), !overlong);
    if (!header)
        return 0;

    const QStringList lines = splitLines(cp1250::decode(bytes));
    for (int n = 0; n < ProtocolHeader::FieldCount; ++n) {
        const QString expected = n < lines.size() ? restoredHeaderValue(lines[n]) : QString();
        FUZZ_CHECK_EQUAL(header->values[n], expected);
        // At most one ";" is taken out after the 19 cut off.
        const QString line = n < lines.size() ? lines[n] : QString();
        FUZZ_CHECK(line.endsWith(expected) || line.count(u';') > 19);
    }
    return 0;
}
