// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp1250.h"

#include "platform/error.h"

#include <array>
#include <bitset>

namespace {

// The characters of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII. The five
// bytes the code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) stand
// for the C1 control characters of the same number, as common converters
// have them, so that every byte comes back as it was read.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Which characters have a byte, and which byte: worked out once from the
// table.
struct Encoding {
    std::bitset<0x10000> encodable;
    std::array<unsigned char, 0x10000> byteOf{};

    Encoding() {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = b < 0x80 ? static_cast<char16_t>(b) : UpperHalf[b - 0x80];
            encodable.set(c);
            byteOf[c] = static_cast<unsigned char>(b);
        }
    }
};

const Encoding &encoding() {
    static const Encoding e;
    return e;
}

} // namespace

namespace cp1250 {

bool canEncode(QChar c) {
    return encoding().encodable.test(c.unicode());
}

bool canEncode(QStringView text) {
    return firstUnencodable(text) < 0;
}

qsizetype firstUnencodable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!canEncode(text[i]))
            return i;
    }
    return -1;
}

QString characterAt(QStringView text, qsizetype i) {
    if (i < 0 || i >= text.size())
        return {};
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return text.mid(i, 2).toString();
    return text.mid(i, 1).toString();
}

QByteArray encode(QStringView text) {
    const qsizetype bad = firstUnencodable(text);
    if (bad >= 0) {
        throw ProtokolError(QStringLiteral("Znak „%1“ nelze zapsat v kódování Windows-1250.")
                                .arg(characterAt(text, bad)));
    }
    const Encoding &e = encoding();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(e.byteOf[text[i].unicode()]);
    return bytes;
}

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? static_cast<char16_t>(b) : UpperHalf[b - 0x80]);
    }
    return text;
}

} // namespace cp1250
