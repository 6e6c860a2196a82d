// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up header on any bytes: the codec, parsing the first 20 lines,
// must cut the same 20 values as the whole text split into lines by the rule
// every reader shares, or give none when one of the 20 is longer than a
// protocol's line may be. The file must be taken for a protocol exactly when
// its first line, read in the file's encoding, begins with the grid's caption
// row and holds no CR.

#include "fuzzcheck.h"

#include "platform/cp1250.h"
#include "platform/textencoding.h"
#include "platform/textlines.h"
#include "storage/lastheader.h"
#include "storage/protocolcodec.h"
#include "storage/protocollayout.h"
#include "storage/protocoltext.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>

namespace {

const QString CaptionRow = QStringLiteral("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;Č.Poz.;"
                                          "Poznámka;");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    const bool isUtf8 = beyondAscii && !utf8.hasError();
    const TextEncoding encoding = isUtf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    const qsizetype textOffset = isUtf8 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArray text = bytes.mid(textOffset);
    const QStringList lines = splitLines(isUtf8 ? asUtf8 : cp1250::decode(bytes));
    const QList<QByteArray> rawLines = splitLines(text, ProtocolHeader::FieldCount);

    // Whether it is a protocol, and in which encoding.
    const QString firstLine = lines.value(0);
    const bool protocol = firstLine.startsWith(CaptionRow) && !firstLine.contains(u'\r');
    const bool overlong = std::any_of(rawLines.begin(), rawLines.end(), [](const QByteArray &line) {
        return line.size() > MaxLineBytes;
    });
    ParsedProtocol parsed;
    const std::optional<QString> refusal = parsed.parse(bytes, ProtocolHeader::FieldCount);
    FUZZ_CHECK_EQUAL(refusal.has_value(), !protocol || overlong);
    // Whether it begins as a protocol is seen on its start alone.
    FUZZ_CHECK(!protocol || rawLines.value(0).size() > MaxLineBytes || beginsAsProtocol(bytes));
    if (refusal)
        return 0;
    FUZZ_CHECK(parsed.encoding() == encoding);
    FUZZ_CHECK(beginsAsProtocol(bytes));
    const ProtocolHeader header = restoredHeader(parsed);

    for (int n = 0; n < ProtocolHeader::FieldCount; ++n) {
        const QString expected =
            n < lines.size() ? protocolfile::restoredHeaderValue(lines[n]) : QString();
        FUZZ_CHECK_EQUAL(header.values[n], expected);
        // At most one ";" is taken out after the 19 cut off.
        const QString line = n < lines.size() ? lines[n] : QString();
        FUZZ_CHECK(line.endsWith(expected) || line.count(u';') > 19);
    }
    return 0;
}
