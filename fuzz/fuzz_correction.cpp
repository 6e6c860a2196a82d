// The reader behind "Oprava" on any bytes: it either refuses the file with a
// message naming it or gives a month it can show, and what it gives survives
// being saved and read again unchanged. A file with a line among its first 40
// longer than a protocol's line may be is refused for that line.

#include "fuzzcheck.h"

#include "platform/textint.h"
#include "platform/textlines.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "storage/correctionreader.h"
#include "storage/protocolformat.h"

#include <algorithm>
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
    const QList<QByteArray> rawLines = splitLines(bytes, FieldTable::LineCount);
    const auto overlong =
        std::find_if(rawLines.begin(), rawLines.end(),
                     [](const QByteArray &line) { return line.size() > MaxLineBytes; });
    const QString lineReason = QStringLiteral("Soubor „fuzz.csv“ nelze načíst: řádek %1 je delší ")
                                   .arg(overlong - rawLines.begin() + 1);
    CorrectionReader reader;
    CorrectionData loaded;
    try {
        loaded = reader.parse(bytes, Name);
    } catch (const ProtokolError &e) {
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("Soubor „fuzz.csv“ nelze načíst: ")));
        FUZZ_CHECK_EQUAL(e.message().startsWith(lineReason), overlong != rawLines.end());
        return 0;
    }
    FUZZ_CHECK(overlong == rawLines.end());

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
        // it: it would end the line for other programs. A line the save
        // writes may be longer than the one read, by the day number and the
        // label the save puts where the file had empty fields, and a line
        // too long is refused as well.
        const QStringList savedLines = protocolfile::lines(loaded.header, FormHeaderLabels, grid);
        FUZZ_CHECK(lineBreak ||
                   std::any_of(savedLines.begin(), savedLines.end(),
                               [](const QString &line) { return line.size() > MaxLineBytes; }));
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
