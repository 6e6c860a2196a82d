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

QByteArrayView firstLineOf(QByteArrayView text) {
    return LineCursor(text).next();
}

std::optional<QString> notAProtocol(QByteArrayView text, TextEncoding encoding) {
    const QByteArrayView line = firstLineOf(text);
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

bool beginsAsProtocol(QByteArrayView bytes) {
    if (bytes.startsWith(Utf8ByteOrderMark))
        bytes = bytes.sliced(Utf8ByteOrderMark.size());
    // A line is judged on its own encoding, as the start of a file is all
    // there may be of it.
    if (firstOverlongLine(bytes, 1))
        return false;
    const QByteArrayView first = firstLineOf(bytes);
    return beginsWithCaptionRow(first, textEncodingOf(first));
}
