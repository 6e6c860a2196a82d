// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/visibletext.h"

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendEscape(QString &text, unsigned value) {
    static constexpr char Digits[] = "0123456789abcdef";
    text += QLatin1StringView("\\x");
    text += QLatin1Char(Digits[(value >> 4) & 0xF]);
    text += QLatin1Char(Digits[value & 0xF]);
}

void appendVisibly(QString &shown, QStringView text) {
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            appendEscape(shown, c.unicode());
        else
            shown += c;
    }
}

} // namespace

QString visibleText(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    appendVisibly(shown, text);
    return shown;
}

QString visibleLine(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1250)
        return visibleText(decodeText(bytes, encoding));
    // Decoded where the bytes are valid UTF-8; each byte of what is not is
    // escaped on its own, and decoding resumes at the next byte.
    QString shown;
    shown.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceLength(bytes.sliced(i));
        if (length > 0) {
            appendVisibly(shown, QString::fromUtf8(bytes.sliced(i, length)));
            i += length;
        } else {
            appendEscape(shown, static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    return shown;
}
