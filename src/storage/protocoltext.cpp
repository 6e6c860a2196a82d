// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/protocoltext.h"

#include "platform/textlines.h"
#include "protocol/gridmodel.h"

#include <algorithm>

namespace {

const QString &captionRow() {
    static const QString row = [] {
        QString captions;
        for (const QString &caption : ColumnCaptions)
            captions += caption + u';';
        return captions;
    }();
    return row;
}

bool beginsWithCaptionRow(QByteArrayView text, TextEncoding encoding) {
    return decodeText(text, encoding).startsWith(captionRow());
}

} // namespace

std::optional<QString> notAProtocol(QByteArrayView text, TextEncoding encoding) {
    // The first line by the line rule of every reader (textlines.h).
    const qsizetype lineFeed = text.indexOf('\n');
    QByteArrayView line = lineFeed < 0 ? text : text.first(lineFeed);
    if (lineFeed >= 0 && line.endsWith('\r'))
        line.chop(1);
    // A first line longer than any protocol's is refused by the readers for
    // its length; whether it is a protocol's is seen at its start.
    const QByteArrayView start = line.first(std::min(line.size(), MaxLineBytes));
    if (!beginsWithCaptionRow(start, encoding)) {
        return QStringLiteral("není to protokol: první řádek nezačíná záhlavím tabulky "
                              "„Den;U;T;…“.");
    }
    // Lines ended by CR alone, as old Macs and some of their programs end
    // them, make the whole file one line to every reader: the header would
    // come back as fragments of it and the month as nothing.
    if (line.contains('\r')) {
        return QStringLiteral("není to protokol: jeho řádky končí jen znakem CR (jako na starých "
                              "počítačích Mac), ne CR LF ani LF.");
    }
    return std::nullopt;
}

std::optional<ProtocolStart> protocolStart(QIODevice &device) {
    // A byte order mark is no part of the first line's length.
    QByteArray head;
    if (device.peek(Utf8ByteOrderMark.size()) == Utf8ByteOrderMark)
        head = device.read(Utf8ByteOrderMark.size());
    const std::optional<QByteArray> firstLine = readProtocolLine(device);
    if (!firstLine)
        return std::nullopt;
    head += *firstLine;
    TextEncoding encoding = textEncodingOf(head);
    // A first line that is not UTF-8 makes the whole file Windows-1250. One
    // of ASCII alone could begin a UTF-8 file, but it is no protocol's in
    // either encoding: the caption row holds "Č" and "á".
    if (encoding == TextEncoding::Utf8) {
        const std::optional<QByteArray> rest =
            readRestWithin(device, MaxInputFileBytes - head.size());
        if (!rest)
            return std::nullopt;
        // The first line ends at a line feed or at the file's end, so no
        // character spans the two parts: the rest is judged on its own,
        // without a copy of the whole file.
        if (!QByteArrayView(*rest).isValidUtf8())
            encoding = TextEncoding::Windows1250;
    }
    const QByteArrayView text = textBody(head, encoding);
    if (notAProtocol(text, encoding))
        return std::nullopt;
    return ProtocolStart{encoding, head.size() - text.size()};
}

bool beginsAsProtocol(QIODevice &device) {
    if (device.peek(Utf8ByteOrderMark.size()) == Utf8ByteOrderMark)
        device.read(Utf8ByteOrderMark.size());
    const std::optional<QByteArray> first = readProtocolLine(device);
    return first && beginsWithCaptionRow(*first, textEncodingOf(*first));
}
