#include "platform/cp1250.h"

#include "platform/error.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <bitset>

namespace {

constexpr const char *CodecName = "windows-1250";

QString unavailableMessage() {
    return QStringLiteral("Kódování Windows-1250 není k dispozici, soubory protokolu nelze číst "
                          "ani zapisovat.");
}

// The characters that have a byte of their own, worked out once from Qt's
// converter itself: decode all 256 bytes and encode them back. Only when that
// gives 256 distinct characters and the same 256 bytes is the converter
// trusted; the set then decides what may be encoded, so a fallback mapping the
// converter might apply to other characters is never relied on.
struct Repertoire {
    bool available = false;
    std::bitset<0x10000> characters;

    Repertoire() {
        QStringDecoder decoder(CodecName);
        QStringEncoder encoder(CodecName);
        if (!decoder.isValid() || !encoder.isValid())
            return;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString decoded = decoder.decode(all);
        if (decoder.hasError() || decoded.size() != 256)
            return;
        const QByteArray back = encoder.encode(decoded);
        if (encoder.hasError() || back != all)
            return;
        for (const QChar c : decoded) {
            if (c.isSurrogate())
                return;
            characters.set(c.unicode());
        }
        if (characters.count() != 256) {
            characters.reset();
            return;
        }
        available = true;
    }
};

const Repertoire &repertoire() {
    static const Repertoire r;
    return r;
}

} // namespace

namespace cp1250 {

bool isAvailable() {
    return repertoire().available;
}

void requireAvailable() {
    if (!isAvailable())
        throw ProtokolError(unavailableMessage());
}

bool canEncode(QChar c) {
    return repertoire().characters.test(c.unicode());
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
    requireAvailable();
    const qsizetype bad = firstUnencodable(text);
    if (bad >= 0) {
        throw ProtokolError(QStringLiteral("Znak „%1“ nelze zapsat v kódování Windows-1250.")
                                .arg(characterAt(text, bad)));
    }
    QStringEncoder encoder(CodecName);
    QByteArray bytes = encoder.encode(text);
    // Every character was checked above; this only guards against a converter
    // that behaves differently from the one checked at start.
    if (encoder.hasError() || bytes.size() != text.size())
        throw ProtokolError(unavailableMessage());
    return bytes;
}

QString decode(QByteArrayView bytes) {
    requireAvailable();
    QStringDecoder decoder(CodecName);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.size() != bytes.size())
        throw ProtokolError(unavailableMessage());
    return text;
}

} // namespace cp1250
