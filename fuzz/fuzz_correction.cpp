// SPDX-License-Identifier: GPL-3.0-or-later
// The reader behind "Oprava" on any bytes: it either refuses the file with a
// message naming it or gives a month it can show, and what it gives survives
// being saved and read again unchanged. A file whose first line, read in the
// file's encoding, does not begin with the grid's caption row or holds a CR
// is refused as no protocol, an empty one as empty, and one that begins with
// the caption row in UTF-8 but is not all UTF-8 for its encoding; one with a
// line among its first 40 longer than a protocol's line may be is refused
// for that line.

#include "fuzzcheck.h"

#include "platform/cp1250.h"
#include "platform/textencoding.h"
#include "platform/textint.h"
#include "platform/textlines.h"
#include "protocol/calendar.h"
#include "protocol/gridmodel.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>

namespace {

const QString Name = QStringLiteral("fuzz.csv");
const QString Refused = QStringLiteral("Soubor „fuzz.csv“ nelze načíst: ");
const QString CaptionRow = QStringLiteral("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;Č.Poz.;"
                                          "Poznámka;");
const QString NoCaptions =
    QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.");
const QString Empty = QStringLiteral("soubor je prázdný.");
const QString BrokenUtf8 = QStringLiteral("soubor je uložen v kódování UTF-8, ale řádek ");
const QString CrOnly = QStringLiteral("není to protokol: jeho řádky končí jen znakem CR (jako na "
                                      "starých počítačích Mac), ne CR LF ani LF.");

bool holdsLineBreak(const QString &text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // UTF-8 only when every byte is, and some byte is beyond ASCII; then a
    // byte order mark at the start is no text.
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    // A sequence cut short at the end is no UTF-8 either; a byte order mark
    // at the start is skipped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    const TextEncoding encoding =
        beyondAscii && !utf8.hasError() ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    FUZZ_CHECK(textEncodingOf(bytes) == encoding);
    QByteArray text = bytes;
    if (encoding == TextEncoding::Utf8 && text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QString firstLine =
        splitLines(encoding == TextEncoding::Utf8 ? asUtf8 : cp1250::decode(bytes), 1).value(0);
    const bool empty = bytes.isEmpty();
    const bool noCaptions = !empty && !firstLine.startsWith(CaptionRow);
    const QByteArray afterMark = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const bool brokenUtf8 = noCaptions && afterMark.startsWith(CaptionRow.toUtf8());
    const bool crOnly = !noCaptions && firstLine.contains(u'\r');

    const QList<QByteArray> rawLines = splitLines(text, ParsedProtocol::LineCount);
    const auto overlong =
        std::find_if(rawLines.begin(), rawLines.end(),
                     [](const QByteArray &line) { return line.size() > MaxLineBytes; });
    const bool lineTooLong = !noCaptions && !crOnly && overlong != rawLines.end();
    const QString lineReason =
        QStringLiteral("řádek %1 je delší ").arg(overlong - rawLines.begin() + 1);
    ProtocolReader reader;
    CorrectionData loaded;
    try {
        loaded = reader.parse(bytes, Name);
    } catch (const ProtokolError &e) {
        FUZZ_CHECK(e.message().startsWith(Refused));
        const QString reason = e.message().mid(Refused.size());
        FUZZ_CHECK_EQUAL(reason == Empty, empty);
        FUZZ_CHECK_EQUAL(reason.startsWith(BrokenUtf8), brokenUtf8);
        FUZZ_CHECK_EQUAL(reason == NoCaptions, noCaptions && !brokenUtf8);
        FUZZ_CHECK_EQUAL(reason == CrOnly, crOnly);
        FUZZ_CHECK_EQUAL(reason.startsWith(lineReason), lineTooLong);
        return 0;
    }
    FUZZ_CHECK(!empty && !noCaptions && !crOnly && !lineTooLong);
    FUZZ_CHECK(loaded.encoding == encoding);

    const int month = textToInt(loaded.header[ProtocolHeader::Month]);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK_EQUAL(loaded.daysInMonth,
                     daysInMonth(month, textToInt(loaded.header[ProtocolHeader::Year])));
    bool lineBreak = false;
    bool unencodable = false;
    for (const QString &value : loaded.header.values) {
        FUZZ_CHECK(!value.contains(u';'));
        lineBreak = lineBreak || holdsLineBreak(value);
        unencodable = unencodable || !cp1250::canEncode(value);
    }
    for (int day = 1; day <= 31; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column) {
            const QString &cell = loaded.cell(column, day);
            FUZZ_CHECK(!cell.contains(u';'));
            FUZZ_CHECK(day <= loaded.daysInMonth || cell.isEmpty());
            lineBreak = lineBreak || holdsLineBreak(cell);
            unencodable = unencodable || !cp1250::canEncode(cell);
        }
    }
    // Every character of Windows-1250 has a byte.
    FUZZ_CHECK(!unencodable || encoding == TextEncoding::Utf8);

    // Put it on a sheet the way the form does, save it, and read the file back.
    GridModel grid;
    fillStartTexts(grid);
    loadDayRows(grid, loaded);
    try {
        protocolfile::checkValues(loaded.header, FormHeaderLabels, grid);
    } catch (const ProtokolError &) {
        // A lone CR inside a line is text to the reader, but a save refuses
        // it: it would end the line for other programs. A letter of a UTF-8
        // file that Windows-1250 lacks is refused, not replaced. A line the
        // save writes may be longer than the one read, by the day number and
        // the label the save puts where the file had empty fields, and a line
        // too long is refused as well.
        const QStringList savedLines = protocolfile::lines(loaded.header, FormHeaderLabels, grid);
        FUZZ_CHECK(lineBreak || unencodable ||
                   std::any_of(savedLines.begin(), savedLines.end(),
                               [](const QString &line) { return line.size() > MaxLineBytes; }));
        return 0;
    }
    const QByteArray saved =
        protocolfile::encodeLines(protocolfile::lines(loaded.header, FormHeaderLabels, grid));
    ProtocolReader again;
    const CorrectionData reread = again.parse(saved, Name);
    FUZZ_CHECK(reread.encoding == TextEncoding::Windows1250);
    FUZZ_CHECK(reread.header.values == loaded.header.values);
    FUZZ_CHECK_EQUAL(reread.daysInMonth, loaded.daysInMonth);
    FUZZ_CHECK(reread.days == loaded.days);
    return 0;
}
