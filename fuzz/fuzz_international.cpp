// SPDX-License-Identifier: GPL-3.0-or-later
// The file of the international sunspot number on any bytes, against an
// independent reading of its layout: the same bytes taken or refused, the
// first bad line named, and every line's day found again with its value.

#include "fuzzcheck.h"

#include "overview/international.h"
#include "platform/error.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

#include <cstdint>
#include <optional>

namespace {

// What the reference keeps of a line it accepts. The decimal date, the deviation and the number of
// observations are checked for their form and then dropped, so only these five are compared with
// the parser's result.
struct ReferenceDay {
    int year = 0;
    int month = 0;
    int day = 0;
    int value = 0;
    bool provisional = false;
};

// The Gregorian rule, for every year taken: 2000 is a leap year, 1900 is not.
bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must already be known to lie in 1 to 12.
int monthLength(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

// A whole number that fits 32 bits, or nothing.
std::optional<long long> whole(const QString &text) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+")));
    // The pattern must cover the whole text, so an empty field, a plus sign or an inner space
    // gives nothing.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    // Zeros in front don't count towards the length: "000000000007" is 7. One digit stays, so
    // "000" becomes "0".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // More than ten digits cannot fit 32 bits, and ten always fit a long long, so the conversion
    // below cannot overflow. The range check then settles the rest: 2147483648 is refused,
    // -2147483648 is taken.
    if (digits.size() > 10)
        return std::nullopt;
    const long long value = (negative ? -1 : 1) * digits.toLongLong();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// The line's day, or nothing when it is not of the layout.
std::optional<ReferenceDay> referenceLine(const QByteArray &line) {
    // Empty pieces are kept, so a ";" after the eighth field makes nine pieces and the line is
    // refused.
    const QList<QByteArray> pieces = line.split(';');
    if (pieces.size() != 8)
        return std::nullopt;
    QStringList fields;
    for (const QByteArray &piece : pieces) {
        QByteArray field = piece;
        // Only spaces and tabs are trimmed. A CR left in the line stays in its field and fails
        // that field's check.
        while (!field.isEmpty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove(0, 1);
        while (!field.isEmpty() && (field.back() == ' ' || field.back() == '\t'))
            field.chop(1);
        // Only ASCII can be of the layout; anything else must not be taken
        // for it by a lenient decoding.
        for (const char c : field) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
        }
        fields << QString::fromLatin1(field);
    }
    const std::optional<long long> year = whole(fields[0]);
    const std::optional<long long> month = whole(fields[1]);
    const std::optional<long long> day = whole(fields[2]);
    // The order matters: year and month are in range before they are narrowed to int and before
    // monthLength() uses the month as an index.
    if (!year || !month || !day || *year < 1 || *year > 9999 || *month < 1 || *month > 12 ||
        *day < 1 || *day > monthLength(static_cast<int>(*year), static_cast<int>(*month)))
        return std::nullopt;
    // Digits are needed on at least one side of the point: "1818." and ".5" match, "." does not.
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("-?([0-9]+\\.?[0-9]*|\\.[0-9]+)")));
    if (!decimal.match(fields[3]).hasMatch())
        return std::nullopt;
    const std::optional<long long> value = whole(fields[4]);
    if (!value || *value < -1 || *value > MaxInternationalValue)
        return std::nullopt;
    // The anchoring holds for the alternatives as a group. The only negative deviation is -1, with
    // or without zeros after a point: "-1.0" matches, "-1.5" does not.
    static const QRegularExpression deviation(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]+\\.?[0-9]*|\\.[0-9]+|-1(\\.0*)?")));
    if (!deviation.match(fields[5]).hasMatch())
        return std::nullopt;
    const std::optional<long long> observations = whole(fields[6]);
    if (!observations || *observations < -1)
        return std::nullopt;
    if (fields[7] != QStringLiteral("0") && fields[7] != QStringLiteral("1"))
        return std::nullopt;
    return ReferenceDay{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                        static_cast<int>(*value), fields[7] == QStringLiteral("0")};
}

// Strictly earlier: two equal days are not in order, which makes a repeated day a bad line.
bool before(const ReferenceDay &a, const ReferenceDay &b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day < b.day;
}

bool blank(const QByteArray &line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// At most one of badLine and fileMessage is set. With a bad line, days holds just the lines before
// it.
struct Reference {
    std::vector<ReferenceDay> days;
    int badLine = 0; // the first line refused; 0 when none is
    QString fileMessage;
};

Reference reference(const QByteArray &bytes) {
    Reference result;
    if (bytes.isEmpty()) {
        result.fileMessage = QStringLiteral("soubor je prázdný.");
        return result;
    }
    // A final LF leaves an empty piece after it, which is no line. "a\nb\n" gives two lines, not
    // three.
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // A CR is dropped only before an LF. In a last line without an LF it stays, so the last
        // field reads "1\r" and the line is refused.
        if (i + 1 < lines.size() || bytes.endsWith('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
        if (blank(line)) {
            // A blank line is allowed only as the last one. If it is also the only one, the check
            // for no days below still applies.
            if (i + 1 == lines.size())
                break;
            result.badLine = static_cast<int>(i) + 1;
            return result;
        }
        const std::optional<ReferenceDay> day = referenceLine(line);
        // Days must rise from line to line, but they may leave gaps.
        if (!day || (!result.days.empty() && !before(result.days.back(), *day))) {
            result.badLine = static_cast<int>(i) + 1;
            return result;
        }
        result.days.push_back(*day);
    }
    if (result.days.empty())
        result.fileMessage = QStringLiteral("soubor nemá žádný řádek dne.");
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Reference expected = reference(bytes);
    // Only ProtokolError counts as a refusal; an exception of another type is not caught here.
    try {
        const InternationalSeries series = parseInternationalSeries(bytes);
        FUZZ_CHECK_EQUAL(expected.badLine, 0);
        FUZZ_CHECK(expected.fileMessage.isEmpty());
        FUZZ_CHECK(!series.isEmpty());
        for (std::size_t i = 0; i < expected.days.size(); ++i) {
            const ReferenceDay &day = expected.days[i];
            const std::optional<InternationalDay> found = series.day(day.year, day.month, day.day);
            FUZZ_CHECK(found.has_value());
            FUZZ_CHECK_EQUAL(int(found->value), day.value);
            FUZZ_CHECK_EQUAL(found->provisional, day.provisional);
            // The month's list starts with day 1 at index 0. Both ways of looking up a day must
            // agree.
            const std::optional<InternationalDay> inMonth =
                series.monthDays(day.year, day.month)[static_cast<std::size_t>(day.day - 1)];
            FUZZ_CHECK(inMonth.has_value());
            FUZZ_CHECK_EQUAL(int(inMonth->value), day.value);
            FUZZ_CHECK_EQUAL(inMonth->provisional, day.provisional);
            // The day after a line that is not the next line's day has none.
            if (i + 1 < expected.days.size() && day.day < monthLength(day.year, day.month)) {
                // With lines for 3 May and 5 May, 4 May must be absent. A month's last day is left
                // out, since the day after it would be no date in that month.
                const ReferenceDay &next = expected.days[i + 1];
                if (next.year != day.year || next.month != day.month || next.day != day.day + 1)
                    FUZZ_CHECK(!series.day(day.year, day.month, day.day + 1));
            }
        }
        // There is a first day here: the checks above have ruled out a bad line and a file without
        // days.
        const ReferenceDay &first = expected.days.front();
        if (first.day > 1)
            FUZZ_CHECK(!series.day(first.year, first.month, first.day - 1));
    } catch (const ProtokolError &error) {
        if (!expected.fileMessage.isEmpty()) {
            FUZZ_CHECK_EQUAL(error.message(), expected.fileMessage);
        } else {
            // The message must name the same line as the reference; the text between its start and
            // the full stop is not compared.
            FUZZ_CHECK(expected.badLine > 0);
            const QString start = QStringLiteral("řádek %1: „").arg(expected.badLine);
            FUZZ_CHECK(error.message().startsWith(start));
            FUZZ_CHECK(error.message().endsWith(u'.'));
        }
    }
    return 0;
}
