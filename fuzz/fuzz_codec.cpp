// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol codec on any bytes: the lines and fields it takes are those of
// the line rule and the field rule applied to the whole text, within the
// bounds of 40 lines and 22 fields; its views agree with each other: the
// start-up header cuts field 20 wherever a line holds nothing after it, and
// the month's totals and each day's impossible numbers read from the raw
// fields are those read from the decoded texts, as "Suma" and the grid's
// marks read the sheet "Oprava" fills.

#include "fuzzcheck.h"

#include "platform/textencoding.h"
#include "platform/textlines.h"
#include "protocol/monthtotals.h"
#include "protocol/rowchecks.h"
#include "storage/lastheader.h"
#include "storage/protocolcodec.h"
#include "storage/protocolreader.h"

#include <cstdint>

namespace {

bool sameTotals(const MonthTotals &a, const MonthTotals &b) {
    if (a.observationDays != b.observationDays || a.sums != b.sums || a.counts != b.counts ||
        a.refused.has_value() != b.refused.has_value())
        return false;
    return !a.refused ||
           (a.refused->column == b.refused->column && a.refused->day == b.refused->day);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ParsedProtocol parsed;
    const std::optional<QString> refusal = parsed.parse(bytes);
    if (refusal) {
        FUZZ_CHECK(!refusal->isEmpty() && refusal->endsWith(u'.'));
        FUZZ_CHECK_EQUAL(parsed.lineCount(), 0);
        FUZZ_CHECK(parsed.rawLine(1).isEmpty() && parsed.field(1, 1).isEmpty());
        return 0;
    }
    const TextEncoding encoding = textEncodingOf(bytes);
    FUZZ_CHECK(parsed.encoding() == encoding);
    const QByteArray text = textBody(bytes, encoding).toByteArray();
    const QList<QByteArray> lines = splitLines(text, ParsedProtocol::LineCount);
    FUZZ_CHECK_EQUAL(parsed.lineCount(), static_cast<long long>(lines.size()));
    const ProtocolHeader restored = restoredHeader(parsed);
    for (int l = 1; l <= ParsedProtocol::LineCount + 1; ++l) {
        const QByteArray line = l <= lines.size() ? lines[l - 1] : QByteArray();
        FUZZ_CHECK(line.size() <= MaxLineBytes);
        FUZZ_CHECK_EQUAL(parsed.rawLine(l).toByteArray(), line);
        FUZZ_CHECK_EQUAL(parsed.line(l), decodeText(line, encoding));
        // The fields: every ";"-ended piece, up to 22.
        QList<QByteArray> fields = line.split(';');
        fields.removeLast();
        const long long expectedCount = std::min<qsizetype>(fields.size(), 22);
        FUZZ_CHECK_EQUAL(static_cast<long long>(parsed.fieldCount(l)), expectedCount);
        for (int f = 1; f <= ParsedProtocol::FieldCount + 1; ++f) {
            const QByteArray field = f <= expectedCount ? fields[f - 1] : QByteArray();
            FUZZ_CHECK_EQUAL(parsed.rawField(f, l).toByteArray(), field);
            FUZZ_CHECK_EQUAL(parsed.asciiField(f, l).size(), field.size());
        }
        // The start-up's cut gives field 20 when nothing follows it.
        if (l <= 20 && fields.size() == 20 && line.endsWith(';'))
            FUZZ_CHECK_EQUAL(restored.values[l - 1], parsed.field(20, l));
    }

    // The totals from raw bytes and from decoded texts.
    const MonthTotals raw = monthTotals(
        [&parsed](int column, int day) { return parsed.asciiField(column + 1, day + 2); });
    const MonthTotals decoded =
        monthTotals([&parsed](int column, int day) { return parsed.field(column + 1, day + 2); });
    FUZZ_CHECK(sameTotals(raw, decoded));
    // A day's impossible numbers alike, as the overview counts them and the
    // grid marks them.
    for (int day = 1; day <= DayRowCount; ++day) {
        FUZZ_CHECK(dayFindings([&parsed, day](int column) {
                       return parsed.asciiField(column + 1, day + 2);
                   }) == dayFindings([&parsed, day](int column) {
                       return parsed.field(column + 1, day + 2);
                   }));
    }

    // "Oprava"'s record: field 20 of the header lines, the days of its month.
    CorrectionData record;
    if (!correctionData(parsed, record)) {
        for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
            FUZZ_CHECK_EQUAL(record.header.values[f], parsed.field(20, f + 1));
        for (int day = 1; day <= 31; ++day) {
            for (int column = 1; column <= CorrectionData::DayColumnCount; ++column) {
                FUZZ_CHECK_EQUAL(record.cell(column, day), day <= record.daysInMonth
                                                               ? parsed.field(column + 1, day + 2)
                                                               : QString());
            }
        }
    }
    return 0;
}
