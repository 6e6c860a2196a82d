// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textencoding.h"

#include "platform/cp1250.h"

#include <QStringDecoder>

#include <algorithm>

TextEncoding textEncodingOf(QByteArrayView bytes) {
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1250;
}

QByteArrayView textBody(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 && bytes.startsWith(Utf8ByteOrderMark))
        return bytes.sliced(Utf8ByteOrderMark.size());
    return bytes;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        // QString::fromUtf8 would drop a byte order mark at the start of
        // every piece decoded; only the file's own is no text (textBody).
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                         QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }
    return cp1250::decode(bytes);
}

qsizetype utf8SequenceLength(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    qsizetype length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Qt's check knows the overlong forms and the surrogate halves.
    if (length == 0 || length > bytes.size() || !bytes.first(length).isValidUtf8())
        return 0;
    return length;
}

std::optional<qsizetype> firstInvalidUtf8(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        // ASCII runs are most of any text.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceLength(bytes.sliced(i));
        if (length == 0)
            return i;
        i += length;
    }
    return std::nullopt;
}
