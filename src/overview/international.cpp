// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/international.h"

#include "platform/error.h"
#include "platform/readfile.h"
#include "platform/textencoding.h"
#include "platform/textlines.h"
#include "platform/visibletext.h"
#include "storage/protocolreader.h"

#include <QDate>

#include <algorithm>
#include <charconv>

namespace {

// A day between two lines of the file that has no line of its own. Never a
// value of the file: the reader takes -1 and 0 to MaxInternationalValue.
constexpr std::int16_t NoLine = -2;

constexpr int FieldCount = 8;
// The years a line may name: the file begins in 1818, and QDate counts no
// year 0.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;
// A line's text in a message is cut after this many bytes: a real line is
// some 35, and a file of one 16 MiB line must not give a message as long.
constexpr qsizetype QuotedLineBytes = 60;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView field) {
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlank(field[begin]))
        ++begin;
    while (end > begin && isBlank(field[end - 1]))
        --end;
    return field.sliced(begin, end - begin);
}

// A whole number of decimal digits with an optional "-", the whole field.
std::optional<int> wholeNumber(QByteArrayView field) {
    int value = 0;
    const char *const end = field.data() + field.size();
    const std::from_chars_result result = std::from_chars(field.data(), end, value);
    if (field.isEmpty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// Digits with at most one "." among them and an optional "-" before: the
// file's decimals ("2023.014", "17.2", "-1.0"). Only the form is checked;
// the program needs no value of these fields.
bool isDecimal(QByteArrayView field) {
    if (field.startsWith('-'))
        field = field.sliced(1);
    bool digit = false;
    bool point = false;
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The deviation: no less than 0, or -1 for a missing day ("-1", "-1.0").
bool isDeviation(QByteArrayView field) {
    if (!isDecimal(field))
        return false;
    if (!field.startsWith('-'))
        return true;
    const QByteArrayView rest = field.sliced(1);
    if (!rest.startsWith('1'))
        return false;
    const QByteArrayView after = rest.sliced(1);
    return after.isEmpty() || (after[0] == '.' && std::all_of(after.begin() + 1, after.end(),
                                                              [](char c) { return c == '0'; }));
}

// The line as the file's encoding reads it, with its control characters and
// the bytes that are no text shown as escapes. A line cut short in UTF-8 is
// cut before the character the limit falls in, which is not the file's fault.
QString quotedLine(QByteArrayView file, QByteArrayView line) {
    const TextEncoding encoding = textEncodingOf(file);
    if (line.size() <= QuotedLineBytes)
        return visibleLine(line, encoding);
    qsizetype cut = QuotedLineBytes;
    if (encoding == TextEncoding::Utf8) {
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return visibleLine(line.first(cut), encoding) + QStringLiteral("…");
}

// The file is given whole for its encoding, which is looked for only when a
// line is refused.
[[noreturn]] void refuseLine(QByteArrayView file, int number, QByteArrayView line,
                             const QString &what) {
    throw ProtokolError(
        QStringLiteral("řádek %1: „%2“ %3").arg(number).arg(quotedLine(file, line), what));
}

struct ParsedLine {
    std::int64_t julianDay = 0;
    InternationalDay day;
};

// One line of the file, or the throw that names what is wrong with it.
ParsedLine parseLine(QByteArrayView file, QByteArrayView line, int number) {
    if (std::count(line.begin(), line.end(), ';') != FieldCount - 1)
        refuseLine(file, number, line, QStringLiteral("nemá osm polí oddělených středníkem."));
    std::array<QByteArrayView, FieldCount> fields;
    qsizetype start = 0;
    for (int f = 0; f < FieldCount; ++f) {
        const qsizetype separator = f + 1 < FieldCount ? line.indexOf(';', start) : line.size();
        fields[f] = trimmed(line.sliced(start, separator - start));
        start = separator + 1;
    }

    const std::optional<int> year = wholeNumber(fields[0]);
    const std::optional<int> month = wholeNumber(fields[1]);
    const std::optional<int> dayOfMonth = wholeNumber(fields[2]);
    if (!year || !month || !dayOfMonth || *year < FirstYear || *year > LastYear ||
        !QDate::isValid(*year, *month, *dayOfMonth))
        refuseLine(file, number, line, QStringLiteral("nemá platné datum."));
    if (!isDecimal(fields[3]))
        refuseLine(file, number, line,
                   QStringLiteral("nemá ve 4. poli datum jako desetinné číslo roku."));
    const std::optional<int> value = wholeNumber(fields[4]);
    if (!value || *value < -1 || *value > MaxInternationalValue) {
        refuseLine(file, number, line,
                   QStringLiteral("nemá v 5. poli denní číslo: celé číslo od 0 do %1, nebo -1.")
                       .arg(MaxInternationalValue));
    }
    if (!isDeviation(fields[5]))
        refuseLine(file, number, line,
                   QStringLiteral("nemá v 6. poli směrodatnou odchylku: nezáporné desetinné "
                                  "číslo, nebo -1."));
    const std::optional<int> observations = wholeNumber(fields[6]);
    if (!observations || *observations < -1)
        refuseLine(file, number, line,
                   QStringLiteral("nemá v 7. poli počet pozorování: celé číslo od -1 výše."));
    if (fields[7] != "0" && fields[7] != "1")
        refuseLine(file, number, line,
                   QStringLiteral("nemá v 8. poli značku 1 (definitivní) nebo 0 "
                                  "(předběžné)."));

    ParsedLine parsed;
    parsed.julianDay = QDate(*year, *month, *dayOfMonth).toJulianDay();
    parsed.day.value = static_cast<std::int16_t>(*value);
    parsed.day.provisional = fields[7] == "0";
    return parsed;
}

} // namespace

std::optional<InternationalDay> InternationalSeries::at(std::int64_t julianDay) const {
    const std::int64_t index = julianDay - m_first;
    if (index < 0 || index >= static_cast<std::int64_t>(m_days.size()) ||
        m_days[static_cast<std::size_t>(index)].value == NoLine)
        return std::nullopt;
    return m_days[static_cast<std::size_t>(index)];
}

std::optional<InternationalDay> InternationalSeries::day(int year, int month, int day) const {
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return at(QDate(year, month, day).toJulianDay());
}

std::array<std::optional<InternationalDay>, 31> InternationalSeries::monthDays(int year,
                                                                               int month) const {
    std::array<std::optional<InternationalDay>, 31> days;
    if (!QDate::isValid(year, month, 1))
        return days;
    const QDate first(year, month, 1);
    for (int day = 1; day <= first.daysInMonth(); ++day)
        days[static_cast<std::size_t>(day - 1)] = at(first.toJulianDay() + day - 1);
    return days;
}

InternationalSeries parseInternationalSeries(QByteArrayView bytes) {
    if (bytes.isEmpty())
        throw ProtokolError(emptyFileReason());
    InternationalSeries series;
    // Lines as every reader of the program takes them.
    int number = 0;
    int previousNumber = 0;
    LineCursor lines(bytes);
    while (!lines.atEnd()) {
        const QByteArrayView line = lines.next();
        const bool last = lines.atEnd();
        ++number;
        // An editor may leave an empty line at the end; one inside the file
        // is a line that lost its day.
        if (trimmed(line).isEmpty()) {
            if (last)
                break;
            refuseLine(bytes, number, line, QStringLiteral("je prázdný."));
        }
        const ParsedLine parsed = parseLine(bytes, line, number);
        if (series.m_days.empty()) {
            series.m_first = parsed.julianDay;
        } else {
            const std::int64_t previous =
                series.m_first + static_cast<std::int64_t>(series.m_days.size()) - 1;
            if (parsed.julianDay == previous)
                refuseLine(bytes, number, line,
                           QStringLiteral("má stejné datum jako řádek %1.").arg(previousNumber));
            if (parsed.julianDay < previous)
                refuseLine(bytes, number, line,
                           QStringLiteral("má dřívější datum než řádek %1.").arg(previousNumber));
            series.m_days.resize(static_cast<std::size_t>(parsed.julianDay - series.m_first),
                                 InternationalDay{NoLine, false});
        }
        series.m_days.push_back(parsed.day);
        previousNumber = number;
    }
    if (series.m_days.empty())
        throw ProtokolError(QStringLiteral("soubor nemá žádný řádek dne."));
    return series;
}

// The message of an unreadable file is the protocols' one: "Soubor „x“ nelze
// načíst: <reason>".
InternationalSeries readInternationalSeries(const QString &path) {
    QByteArray bytes;
    if (const std::optional<ReadError> error = readRegularFile(path, MaxInputFileBytes, bytes))
        throw ProtokolError(unreadableProtocolMessage(path, error->text()));
    try {
        return parseInternationalSeries(bytes);
    } catch (const ProtokolError &error) {
        throw ProtokolError(unreadableProtocolMessage(path, error.message()));
    }
}

std::optional<double> InternationalComparison::isn() const {
    if (days == 0)
        return std::nullopt;
    // Both convert to a double exactly: the quotient is the one correctly
    // rounded mean, as the overview's other means.
    return static_cast<double>(sumInternational) / days;
}

std::optional<double> InternationalComparison::k() const {
    if (days == 0 || sumR == 0)
        return std::nullopt;
    return static_cast<double>(sumInternational) / static_cast<double>(sumR);
}

InternationalComparison &InternationalComparison::operator+=(const InternationalComparison &other) {
    days += other.days;
    provisionalDays += other.provisionalDays;
    sumInternational += other.sumInternational;
    sumR += other.sumR;
    return *this;
}
