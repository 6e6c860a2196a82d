#include "storage/textlines.h"

#include "platform/cp1250.h"

namespace {

QStringView withoutLineEnd(QStringView line, bool endedByLf) {
    if (endedByLf && line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

QStringList splitLines(const QString &text) {
    QStringList result;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            result.append(QStringView(text).mid(start).toString());
            break;
        }
        result.append(withoutLineEnd(QStringView(text).mid(start, lf - start), true).toString());
        start = lf + 1;
    }
    return result;
}

QString decodeLine(QByteArrayView raw) {
    const bool endedByLf = raw.endsWith('\n');
    if (endedByLf)
        raw.chop(1);
    return withoutLineEnd(cp1250::decode(raw), endedByLf).toString();
}
