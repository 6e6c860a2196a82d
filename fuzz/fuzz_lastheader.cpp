// The start-up header reader on any bytes: it reads line by line from the
// file, and must cut the same 20 values as the whole text split into lines by
// the rule every reader shares.

#include "fuzzcheck.h"

#include "platform/cp1250.h"
#include "platform/textlines.h"
#include "storage/lastheader.h"

#include <QBuffer>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    const std::optional<ProtocolHeader> header = readHeaderLines(buffer);
    FUZZ_CHECK(header.has_value());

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
