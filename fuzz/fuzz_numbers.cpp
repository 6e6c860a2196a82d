// SPDX-License-Identifier: GPL-3.0-or-later
// Text to integer and the number formats on any input, each against an
// independent reading of its rule. The first byte chooses what the rest is.

#include "fuzzcheck.h"

#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/textint.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Blanks, a sign, then "$" or "0x" and hexadecimal digits or decimal digits
// alone; the value must fit 32 bits.
std::optional<int> referenceTextToInt(const QString &text) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral(" *([+-]?)(?:(?:\\$|0[xX])([0-9A-Fa-f]+)|([0-9]+))")));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hex = m.capturedLength(2) > 0;
    QString digits = hex ? m.captured(2) : m.captured(3);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 12)
        return std::nullopt;
    bool ok = false;
    long long magnitude = digits.toLongLong(&ok, hex ? 16 : 10);
    FUZZ_CHECK(ok);
    const long long value = m.captured(1) == QStringLiteral("-") ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

void checkTextToInt(const QString &text) {
    int value = 0;
    const bool ok = tryTextToInt(text, value);
    const std::optional<int> expected = referenceTextToInt(text);
    FUZZ_CHECK_EQUAL(ok, expected.has_value());
    if (ok)
        FUZZ_CHECK_EQUAL(value, *expected);
    try {
        const int thrown = textToInt(text);
        FUZZ_CHECK(ok);
        FUZZ_CHECK_EQUAL(thrown, value);
    } catch (const ProtokolError &e) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK_EQUAL(e.message(), invalidIntegerMessage(text));
    }
}

// Tenths rounded half away from zero on the exact value: times ten is exact
// in long double (64-bit significand), and roundl rounds halves away.
QString referenceOneDecimal(double value) {
    const long long tenths = std::llroundl(static_cast<long double>(value) * 10.0L);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    QString text = QString::number(magnitude / 10) + u',' + QString::number(magnitude % 10);
    if (tenths < 0)
        text.prepend(u'-');
    return text;
}

void checkOneDecimal(double value) {
    const QString text = formatOneDecimal(value);
    FUZZ_CHECK_EQUAL(formatPercent(value), text + u'%');
    if (!std::isfinite(value))
        return;
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+,[0-9]")));
    FUZZ_CHECK(shape.match(text).hasMatch());
    if (std::fabs(value) < 1e17) {
        FUZZ_CHECK_EQUAL(text, referenceOneDecimal(value));
    } else {
        // Too big for tenths in 64 bits: the whole part is the value's own.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        FUZZ_CHECK_EQUAL(text.left(text.indexOf(u',')), QString::fromLatin1(whole));
    }
}

void checkTwoDigits(int value) {
    const QString text = formatTwoDigits(value);
    FUZZ_CHECK_EQUAL(textToInt(text), value);
    const QString digits = value < 0 ? text.mid(1) : text;
    FUZZ_CHECK(digits.size() >= 2);
    FUZZ_CHECK(digits.size() == 2 || !digits.startsWith(u'0'));
}

template <typename T> T fromBytes(const uint8_t *data, size_t size) {
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    switch (mode) {
    case 0:
        checkTextToInt(
            QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
        break;
    case 1:
        checkOneDecimal(fromBytes<double>(data, size));
        // The averages are single-precision values widened to double.
        checkOneDecimal(static_cast<double>(fromBytes<float>(data, size)));
        break;
    default:
        checkTwoDigits(fromBytes<int>(data, size));
        break;
    }
    return 0;
}
