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
