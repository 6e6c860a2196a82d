// The reader behind "Oprava" on any bytes: it either refuses the file with a
// message naming it or gives a month it can show, and what it gives survives
// being saved and read again unchanged.

#include "fuzzcheck.h"

#include "platform/textint.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "storage/correctionreader.h"
#include "storage/protocolformat.h"

#include <cstdint>

namespace {

const QString Name = QStringLiteral("fuzz.csv");

bool holdsLineBreak(const QString &text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CorrectionReader reader;
    CorrectionData loaded;
    try {
        loaded = reader.parse(bytes, Name);
    } catch (const ProtokolError &e) {
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("Soubor „fuzz.csv“ nelze načíst: ")));
        return 0;
    }

    const int month = textToInt(loaded.header[ProtocolHeader::Month]);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK_EQUAL(loaded.daysInMonth,
                     daysInMonth(month, textToInt(loaded.header[ProtocolHeader::Year])));
    bool lineBreak = false;
    for (const QString &value : loaded.header.values) {
        FUZZ_CHECK(!value.contains(u';'));
        lineBreak = lineBreak || holdsLineBreak(value);
    }
    for (int day = 1; day <= 31; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column) {
            const QString &cell = loaded.cell(column, day);
            FUZZ_CHECK(!cell.contains(u';'));
            FUZZ_CHECK(day <= loaded.daysInMonth || cell.isEmpty());
            lineBreak = lineBreak || holdsLineBreak(cell);
        }
    }

    // Put it on a sheet the way the form does, save it, and read the file back.
    GridModel grid;
    fillStartTexts(grid);
    loadDayRows(grid, loaded);
    try {
        protocolfile::checkValues(loaded.header, FormHeaderLabels, grid);
    } catch (const ProtokolError &) {
        // A lone CR inside a line is text to the reader, but a save refuses
        // it: it would end the line for other programs.
        FUZZ_CHECK(lineBreak);
        return 0;
    }
    const QByteArray saved =
        protocolfile::encodeLines(protocolfile::lines(loaded.header, FormHeaderLabels, grid));
    CorrectionReader again;
    const CorrectionData reread = again.parse(saved, Name);
    FUZZ_CHECK(reread.header.values == loaded.header.values);
    FUZZ_CHECK_EQUAL(reread.daysInMonth, loaded.daysInMonth);
    FUZZ_CHECK(reread.days == loaded.days);
    return 0;
}
