// SPDX-License-Identifier: GPL-3.0-or-later
// The international daily sunspot number: the file's lines taken and
// refused, the file read from a path, and each month and station year of an
// archive compared with it against sums by hand.
#include "overviewtest.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
#include "overview/comparisonseries.h"
#include "overview/international.h"
#include "overview/overview.h"
#include "platform/textlines.h"

#include <QDate>
#include <QDir>
#include <QTest>

using protocolfiles::Protocol;

namespace {

// A line as the file has it, padded the same way: "2023;04;05;2023.262;
// 40;  3.1;  18;0".
QByteArray silsoLine(QDate date, int value, bool definitive = true) {
    // The half day taken off puts the fraction at the middle of the day: 1 January 2023 gives 0.5
    // / 365 = 0.0014, so the field reads 2023.001. Dividing by the year's own length keeps 31
    // December below the next whole year in leap years too.
    const double fraction = date.year() + (date.dayOfYear() - 0.5) / date.daysInYear();
    // A negative value marks a missing day, so its deviation becomes -1.0 and its count of
    // observations 0, as in such lines of the file. The widths pad with blanks on the left. No
    // line end is added: the callers append LF or CR LF themselves.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(fraction, 0, 'f', 3)
        .arg(value, 5)
        .arg(value < 0 ? QStringLiteral("-1.0") : QStringLiteral("3.1"), 5)
        .arg(value < 0 ? 0 : 18, 4)
        .arg(definitive ? 1 : 0)
        .toLatin1();
}

// What day() gives, as one text: "152", "-1 p" for a provisional day,
// "none" where the series has no line.
QString dayText(const InternationalSeries &series, int year, int month, int day) {
    const std::optional<InternationalDay> found = series.day(year, month, day);
    if (!found)
        return QStringLiteral("none");
    // A missing day that has a line still prints its -1 here; only a day without a line gives
    // "none". The tests rely on telling the two apart.
    return QString::number(found->value) + (found->provisional ? QStringLiteral(" p") : QString());
}

// "value days provisionalDays sumInternational sumR", or "none".
QString comparisonText(const std::optional<InternationalComparison> &comparison) {
    if (!comparison)
        return QStringLiteral("none");
    // Only the stored counts and sums are printed, not the quotients isn() and k(), so an expected
    // text can be added up by hand without rounding.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(comparison->days)
        .arg(comparison->provisionalDays)
        .arg(comparison->sumInternational)
        .arg(comparison->sumR);
}

// One line for each kind of day: a measured value, a missing one (-1), and a provisional 0, which
// is a real value and must not be taken for missing. The text has to end in a line end, because
// one row of goodFiles_data() chops it off.
const QByteArray GoodLines = "2023;01;05;2023.014;  152;  17.2;  31;1\n"
                             "2023;01;06;2023.016;   -1; -1.0;   0;1\n"
                             "2023;01;07;2023.019;    0;  0.0;  12;0\n";

} // namespace

// Qt Test pairs the slots by name: where a slot has a partner ending in _data, that one runs first
// to fill a table and the test then runs once for each row of it. The other slots run once, with
// their input built inside them.
class TestInternational : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goodFiles_data();
    void goodFiles();
    void fullArchive();
    void badLines_data();
    void badLines();
    void readFromPath_data();
    void readFromPath();
    void comparisonAgainstSumsByHand();
    void noSeriesNoComparison();
    void comparisonArithmetic_data();
    void comparisonArithmetic();
};

void TestInternational::goodFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    // "date=day()" for each date asked, as dayText gives it.
    QTest::addColumn<QStringList>("expected");
    // The rows up to the one with tabs write the same three days in different ways, so they share
    // this list. The 4th and the 8th lie just outside the lines and must come back as no day at
    // all.
    const QStringList january = {QStringLiteral("2023-01-04=none"),
                                 QStringLiteral("2023-01-05=152"), QStringLiteral("2023-01-06=-1"),
                                 QStringLiteral("2023-01-07=0 p"),
                                 QStringLiteral("2023-01-08=none")};
    QTest::newRow("padded, LF") << GoodLines << january;
    QByteArray crlf = GoodLines;
    crlf.replace("\n", "\r\n");
    QTest::newRow("CR LF") << crlf << january;
    QTest::newRow("no line end after the last line") << GoodLines.chopped(1) << january;
    QTest::newRow("an empty last line") << GoodLines + "\n" << january;
    QTest::newRow("an empty last line, CR LF") << crlf + "\r\n" << january;
    QTest::newRow("blanks on the last line") << GoodLines + "  \t" << january;
    QTest::newRow("tabs, no padding, no leading zeros")
        << QByteArray("2023;1;5;2023.014;152;17.2;31;1\n"
                      "2023\t;\t1;6;2023.016;-1;-1;0;1\n"
                      "2023;1;7;2023.019;0;0;12;0\n")
        << january;
    // A gap between two lines is allowed, even across New Year, and the days in it are simply
    // absent. They are neither -1 nor an error; only a date that repeats or goes back is refused.
    QTest::newRow("days absent between two lines")
        << QByteArray("2023;12;30;2023.995;   10;  1.0;  5;1\n"
                      "2024;01;02;2024.004;   20;  1.0;  5;0\n")
        << QStringList{QStringLiteral("2023-12-30=10"), QStringLiteral("2023-12-31=none"),
                       QStringLiteral("2024-01-01=none"), QStringLiteral("2024-01-02=20 p")};
    // 1000 is the highest value accepted, and badLines_data() has 1001 refused. In goodFiles()
    // these rows also check that entries 30 and 31 of a leap February are empty.
    QTest::newRow("leap days, the largest value")
        << QByteArray("2000;02;29;2000.163; 1000;  1.0;  5;1\n"
                      "2024;02;29;2024.163;  999;  1.0;  5;1\n")
        << QStringList{QStringLiteral("2000-02-29=1000"), QStringLiteral("2000-03-01=none"),
                       QStringLiteral("2024-02-29=999")};
    QTest::newRow("one line, the file's first day")
        << QByteArray("1818;01;01;1818.001;   -1; -1.0;   0;1")
        << QStringList{QStringLiteral("1818-01-01=-1"), QStringLiteral("1817-12-31=none")};
}

void TestInternational::goodFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    // A failed check inside the lambda returns from the lambda only, so the test goes on to the
    // comparison after it. The failure is recorded all the same; the result here tells just
    // whether something was thrown.
    const std::optional<QString> error = thrownError([&] {
        const InternationalSeries series = parseInternationalSeries(bytes);
        QVERIFY(!series.isEmpty());
        for (const QString &entry : expected) {
            const QDate date = QDate::fromString(entry.section(u'=', 0, 0), Qt::ISODate);
            QVERIFY(date.isValid());
            QCOMPARE(dayText(series, date.year(), date.month(), date.day()),
                     entry.section(u'=', 1));
            // The month's days at once give the same, and nothing beyond
            // the month's length.
            const std::array<std::optional<InternationalDay>, 31> month =
                series.monthDays(date.year(), date.month());
            // The array has 31 entries whatever the month, entry d - 1 for day d. In February
            // 2024, for instance, d = 29 must match day(), while d = 30 and 31 must be empty.
            for (int d = 1; d <= 31; ++d) {
                const std::optional<InternationalDay> &found = month[d - 1];
                QCOMPARE(found ? QString::number(found->value) +
                                     (found->provisional ? QStringLiteral(" p") : QString())
                               : QStringLiteral("none"),
                         d <= date.daysInMonth() ? dayText(series, date.year(), date.month(), d)
                                                 : QStringLiteral("none"));
            }
        }
        // Dates that are none: asked for, they are no day of any series.
        QCOMPARE(dayText(series, 2023, 2, 29), QStringLiteral("none"));
        QCOMPARE(dayText(series, 2023, 4, 31), QStringLiteral("none"));
        // The lookup takes plain integers, so it has to turn down a month out of range by itself;
        // no QDate stands in between to refuse it.
        QCOMPARE(dayText(series, 2023, 13, 1), QStringLiteral("none"));
    });
    QCOMPARE(error, std::nullopt);
}

// The file's whole length, 1818 to 2025: every day found again with its
// value across the century years (1900 no leap year, 2000 one).
void TestInternational::fullArchive() {
    const QDate first(1818, 1, 1);
    const QDate last(2025, 12, 31);
    // The remainder less 1 runs from -1 to 611, and whatever exceeds 500 becomes -1. The values
    // thus climb from 0 to 500 and are followed by 112 missing days. Neighbouring days differ
    // outside that stretch, so a lookup that slips by a day shows up.
    const auto valueOf = [](QDate date) {
        const int v = static_cast<int>(date.toJulianDay() % 613) - 1;
        return v > 500 ? -1 : v;
    };
    QByteArray bytes;
    for (QDate date = first; date <= last; date = date.addDays(1))
        bytes += silsoLine(date, valueOf(date), date.year() < 2025) + "\r\n";
    // A line takes 38 characters and its CR LF, and the 75,971 days come to about 3 MB. The check
    // makes sure that the loop really built an input of that size before anything is concluded
    // from it.
    QVERIFY(bytes.size() > 2 * 1024 * 1024);
    const InternationalSeries series = parseInternationalSeries(bytes);
    int checked = 0;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const std::optional<InternationalDay> day =
            series.day(date.year(), date.month(), date.day());
        // The test of day comes first, so an absent day fails the check instead of being
        // dereferenced. The message names the date, as the loop would otherwise not tell which of
        // the many days failed.
        QVERIFY2(day && day->value == valueOf(date) && day->provisional == (date.year() == 2025),
                 qPrintable(date.toString(Qt::ISODate)));
        ++checked;
    }
    // daysTo() counts the steps between the dates, so 1 is added for the first day itself. A loop
    // that ended early could not pass unnoticed.
    QCOMPARE(checked, static_cast<int>(first.daysTo(last)) + 1);
    QVERIFY(!series.day(1900, 2, 29));
    QVERIFY(!series.day(2026, 1, 1));
}

void TestInternational::badLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = "2023;01;05;2023.014;  152;  17.2;  31;1\n";
    // The message of a file whose second line is the given one.
    const auto second = [&](const char *line, const char *what) {
        return std::pair{good + line + "\n",
                         QStringLiteral("řádek 2: „%1“ %2")
                             .arg(QString::fromUtf8(line), QString::fromUtf8(what))};
    };
    const auto add = [](const char *name, const std::pair<QByteArray, QString> &row) {
        QTest::newRow(name) << row.first << row.second;
    };
    QTest::newRow("an empty file") << QByteArray() << QStringLiteral("soubor je prázdný.");
    QTest::newRow("a line end alone")
        << QByteArray("\r\n") << QStringLiteral("soubor nemá žádný řádek dne.");
    QTest::newRow("a blank first line") << "\n" + good << QStringLiteral("řádek 1: „“ je prázdný.");
    const char *const fields = "nemá osm polí oddělených středníkem.";
    add("seven fields", second("2023;01;06;2023.016;  150;  17.2;  31", fields));
    add("nine fields", second("2023;01;06;2023.016;  150;  17.2;  31;1;", fields));
    add("commas", second("2023,01,06,2023.016,150,17.2,31,1", fields));
    const char *const date = "nemá platné datum.";
    add("month 13", second("2023;13;05;2023.014;  152;  17.2;  31;1", date));
    add("29 February of a common year", second("2023;02;29;2023.162;  152;  17.2;  31;1", date));
    add("day 0", second("2023;01;00;2023.014;  152;  17.2;  31;1", date));
    add("year 0", second("0;01;06;0.014;  152;  17.2;  31;1", date));
    add("a year of letters", second("rok;01;06;2023.016;  152;  17.2;  31;1", date));
    add("an empty day", second("2023;01;;2023.016;  152;  17.2;  31;1", date));
    add("a decimal day", second("2023;01;6.0;2023.016;  152;  17.2;  31;1", date));
    const char *const fraction = "nemá ve 4. poli datum jako desetinné číslo roku.";
    add("a decimal comma", second("2023;01;06;2023,016;  152;  17.2;  31;1", fraction));
    add("no fraction", second("2023;01;06;;  152;  17.2;  31;1", fraction));
    add("two points", second("2023;01;06;2023.0.16;  152;  17.2;  31;1", fraction));
    const char *const value = "nemá v 5. poli denní číslo: celé číslo od 0 do 1000, nebo -1.";
    add("1001", second("2023;01;06;2023.016; 1001;  17.2;  31;1", value));
    add("-2", second("2023;01;06;2023.016;   -2;  17.2;  31;1", value));
    add("a decimal value", second("2023;01;06;2023.016; 15.0;  17.2;  31;1", value));
    add("no value", second("2023;01;06;2023.016;     ;  17.2;  31;1", value));
    add("a plus sign", second("2023;01;06;2023.016;  +15;  17.2;  31;1", value));
    const char *const deviation =
        "nemá v 6. poli směrodatnou odchylku: nezáporné desetinné číslo, nebo -1.";
    add("deviation -2.0", second("2023;01;06;2023.016;  152; -2.0;  31;1", deviation));
    add("deviation -1.5", second("2023;01;06;2023.016;  152; -1.5;  31;1", deviation));
    add("deviation -10", second("2023;01;06;2023.016;  152;  -10;  31;1", deviation));
    add("deviation of letters", second("2023;01;06;2023.016;  152;  n/a;  31;1", deviation));
    const char *const observations = "nemá v 7. poli počet pozorování: celé číslo od -1 výše.";
    add("-2 observations", second("2023;01;06;2023.016;  152;  17.2;  -2;1", observations));
    add("a decimal count", second("2023;01;06;2023.016;  152;  17.2; 3.0;1", observations));
    const char *const marker = "nemá v 8. poli značku 1 (definitivní) nebo 0 (předběžné).";
    add("marker 2", second("2023;01;06;2023.016;  152;  17.2;  31;2", marker));
    add("no marker", second("2023;01;06;2023.016;  152;  17.2;  31;", marker));
    add("marker 01", second("2023;01;06;2023.016;  152;  17.2;  31;01", marker));
    add("the same date twice",
        second("2023;01;05;2023.014;  152;  17.2;  31;1", "má stejné datum jako řádek 1."));
    add("an earlier date",
        second("2022;12;31;2022.999;  152;  17.2;  31;1", "má dřívější datum než řádek 1."));
    QTest::newRow("an earlier date after a gap")
        << good + "2023;01;09;2023.022;  152;  17.2;  31;1\r\n" +
               "2023;01;08;2023.019;  152;  17.2;  31;1\r\n"
        << QStringLiteral("řádek 3: „2023;01;08;2023.019;  152;  17.2;  31;1“ má dřívější datum "
                          "než řádek 2.");
    QTest::newRow("an empty line inside")
        << good + "\n" + good << QStringLiteral("řádek 2: „“ je prázdný.");
    QTest::newRow("a line of blanks inside")
        << good + "  \t\n" + good << QStringLiteral("řádek 2: „  \\x09“ je prázdný.");
    // A line is quoted with its control characters shown, whole past a NUL,
    // and in the file's encoding.
    QTest::newRow("an escape sequence and a NUL")
        << good + QByteArrayLiteral("\x1b[2Jsmazáno\0potom\n")
        << QStringLiteral("řádek 2: „\\x1b[2Jsmazáno\\x00potom“ %1").arg(QString::fromUtf8(fields));
    QTest::newRow("Czech letters in Windows-1250")
        << good + "\xC8"
                  "erven\xEC\n"
        << QStringLiteral("řádek 2: „Červeně“ %1").arg(QString::fromUtf8(fields));
    QTest::newRow("a byte Windows-1250 leaves undefined")
        << good + "x\x81y\n"
        << QStringLiteral("řádek 2: „x\\x81y“ %1").arg(QString::fromUtf8(fields));
    // A UTF-8 line is cut before the letter the limit falls in.
    QTest::newRow("a long UTF-8 line cut before a letter")
        << good + QByteArray(59, 'x') + QStringLiteral("čččč").toUtf8()
        << QStringLiteral("řádek 2: „%1…“ %2").arg(QString(59, u'x'), QString::fromUtf8(fields));
    // The first bad line is named, not a later one.
    QTest::newRow("two bad lines")
        << good + "x\n" + "2023;13;05;2023.014;1;1;1;1\n"
        << QStringLiteral("řádek 2: „x“ %1").arg(QString::fromUtf8(fields));
    const QByteArray longLine =
        "2023;01;06;2023.016;  152;  17.2;  31;1" + QByteArray(100, ' ') + ";";
    QTest::newRow("a long line quoted in part")
        << good + longLine
        << QStringLiteral("řádek 2: „%1…“ %2")
               .arg(QString::fromLatin1(longLine.first(60)), QString::fromUtf8(fields));
}

void TestInternational::badLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(errorOf([&] { parseInternationalSeries(bytes); }), message);
    // The same lines ended by CR LF are refused alike.
    if (!bytes.contains('\r')) {
        // The expected message stays the same, so the CR must count as part of the line end and
        // must not turn up in the quotation.
        QByteArray crlf = bytes;
        crlf.replace("\n", "\r\n");
        QCOMPARE(errorOf([&] { parseInternationalSeries(crlf); }), message);
    }
}

void TestInternational::readFromPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // a folder is made where this is null
    QTest::addColumn<QString>("message");  // empty where the file is read
    QTest::newRow("a good file") << QStringLiteral("SN_d_tot_V2.0.csv") << GoodLines << QString();
    QTest::newRow("a bad line")
        << QStringLiteral("SN_d_tot_V2.0.csv") << GoodLines + "2023;01;08;2023.022;1;1;1;3\n"
        << QStringLiteral("Soubor „SN_d_tot_V2.0.csv“ nelze načíst: řádek 4: "
                          "„2023;01;08;2023.022;1;1;1;3“ nemá v 8. poli značku 1 (definitivní) "
                          "nebo 0 (předběžné).");
    QTest::newRow("an empty file")
        << QStringLiteral("prazdny.csv") << QByteArray("")
        << QStringLiteral("Soubor „prazdny.csv“ nelze načíst: soubor je prázdný.");
    QTest::newRow("a folder") << QStringLiteral("slozka.csv") << QByteArray()
                              << QStringLiteral("Soubor „slozka.csv“ nelze načíst: je to složka.");
    QTest::newRow("nothing there")
        << QStringLiteral("chybi.csv") << QByteArray("<none>")
        << QStringLiteral("Soubor „chybi.csv“ nelze načíst: soubor neexistuje.");
    // Good lines all the way, one byte over the cap every reader keeps.
    QByteArray large;
    QDate date(1000, 1, 1);
    while (large.size() <= MaxInputFileBytes) {
        large += silsoLine(date, 10) + '\n';
        date = date.addDays(1);
    }
    QTest::newRow("over the cap")
        << QStringLiteral("velky.csv") << large
        << QStringLiteral("Soubor „velky.csv“ nelze načíst: soubor je větší než 16 MiB; tak "
                          "velké soubory program nečte.");
    // The same lines up to the cap are read.
    while (large.size() > MaxInputFileBytes)
        large.chop(large.size() - large.lastIndexOf('\n', large.size() - 2) - 1);
    QTest::newRow("up to the cap") << QStringLiteral("velky.csv") << large << QString();
}

void TestInternational::readFromPath() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(name);
    if (bytes.isNull())
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (bytes != "<none>")
        QVERIFY(writeBytes(path, bytes));
    InternationalSeries series;
    const std::optional<QString> error =
        thrownError([&] { series = readInternationalSeries(path); });
    QCOMPARE(error.value_or(QString()), message);
    if (message.isEmpty()) {
        const QList<QByteArray> firstLine = bytes.first(bytes.indexOf('\n')).split(';');
        const int year = firstLine[0].toInt();
        const int month = firstLine[1].toInt();
        const int day = firstLine[2].toInt();
        QCOMPARE(dayText(series, year, month, day), QString::fromLatin1(firstLine[4].trimmed()));
    }
}

// An archive of three stations over two years, compared with a series
// whose every day counted is listed here, summed by hand.
void TestInternational::comparisonAgainstSumsByHand() {
    QByteArray silso;
    for (const auto &[date, value, definitive] :
         std::initializer_list<std::tuple<QDate, int, bool>>{
             {QDate(2023, 4, 1), 100, true},
             {QDate(2023, 4, 2), 90, true},  // 042 has no "r" that day
             {QDate(2023, 4, 3), -1, true},  // missing: 042's r of 30 is left out
             {QDate(2023, 4, 4), 70, true},  // 042 did not observe that day
             {QDate(2023, 4, 5), 40, false}, // provisional
             // 6 April has no line: 042's r of 15 is left out
             {QDate(2023, 4, 7), 12, true},
             {QDate(2023, 4, 30), 55, true},
             {QDate(2023, 5, 2), 8, true},
             {QDate(2023, 5, 3), 0, true},
             // no line from 4 May 2023 to 9 January 2024
             {QDate(2024, 1, 10), 75, false}})
        silso += silsoLine(date, value, definitive) + "\n";
    const InternationalSeries series = parseInternationalSeries(silso);

    TEMP_FOLDER(dir);
    const auto write = [&dir](const char *name, const Protocol &p) {
        return writeBytes(dir.filePath(QString::fromLatin1(name)), protocolfiles::bytes(p));
    };
    // U;T;g;f;r: days 1, 5 and 7 are the days compared, r = 20 + 10 + 0
    // against 100 + 40 + 12.
    Protocol april;
    april.days[1] = "8;0;2;0;20";
    april.days[2] = "8;0;1;1";
    april.days[3] = "8;0;3;0;30";
    april.days[4] = ";;5;0;50";
    april.days[5] = "9;0;1;0;10";
    april.days[6] = "9;0;1;5;15";
    april.days[7] = "10;0;0;0;0";
    // The shaded 31st has no date, so no international day.
    april.days[31] = "10;0;0;5;5";
    QVERIFY(write("202304_042.csv", april));
    // Every r is 0: the mean international number still, no coefficient.
    Protocol may = april;
    may.month = "5";
    may.days = {{2, "8;0;0;0;0"}, {3, "8;0;0;0;0"}};
    QVERIFY(write("202305_042.csv", may));
    Protocol january = april;
    january.month = "1";
    january.year = "2024";
    january.days = {{10, "8;0;3;20;50"}};
    QVERIFY(write("202401_042.csv", january));
    // Station 9 comes before 042 and 117, as their numbers do, not their
    // texts.
    Protocol nine = april;
    nine.number = "9";
    nine.days = {{7, "8;0;0;6;6"}};
    QVERIFY(write("202304_9.csv", nine));
    Protocol aprilOf117 = april;
    aprilOf117.number = "117";
    aprilOf117.days = {{1, "8;0;2;20;40"}};
    QVERIFY(write("202304_117.csv", aprilOf117));
    // A month the series has no line of: nothing compared.
    Protocol juneOf117 = aprilOf117;
    juneOf117.month = "6";
    juneOf117.days = {{15, "8;0;2;0;20"}};
    QVERIFY(write("202306_117.csv", juneOf117));

    const Overview withoutSeries = readOverview(dir.path());
    const Overview overview = readOverview(dir.path(), {}, nullptr, &series);
    QVERIFY(overview.international);
    QCOMPARE(passedOverLines(overview), QStringList());
    QStringList rows;
    for (const OverviewRow &row : overview.rows)
        rows << row.fileName + QStringLiteral(": ") + comparisonText(row.international);
    QCOMPARE(rows, (QStringList{
                       QStringLiteral("202304_9.csv: 1 0 12 6"),
                       QStringLiteral("202304_042.csv: 3 1 152 30"),
                       QStringLiteral("202304_117.csv: 1 0 100 40"),
                       QStringLiteral("202305_042.csv: 2 0 8 0"),
                       QStringLiteral("202306_117.csv: 0 0 0 0"),
                       QStringLiteral("202401_042.csv: 1 1 75 50"),
                   }));

    // The table: the rows of the table without a series, each with its
    // mean international number and coefficient after them.
    const QStringList plain = csvText(withoutSeries).split(u'\n');
    const QStringList compared = csvText(overview).split(u'\n');
    QCOMPARE(plain.size(), compared.size());
    QCOMPARE(compared[0], CsvHeader.chopped(1) + QStringLiteral(",isn,k"));
    const QStringList ends = {
        QStringLiteral(",12,2"),    QStringLiteral(",50.666666666666664,5.066666666666666"),
        QStringLiteral(",100,2.5"), QStringLiteral(",4,"),
        QStringLiteral(",,"),       QStringLiteral(",75,1.5"),
    };
    for (qsizetype i = 0; i < ends.size(); ++i)
        QCOMPARE(compared[i + 1], plain[i + 1] + ends[i]);
    QCOMPARE(compared.last(), QString());

    // A station's year sums its months: 042 in 2023 has k = 160 / 30, not
    // the mean of its months' coefficients (May has none).
    QStringList years;
    for (const StationYearComparison &year : stationYearComparisons(overview.rows))
        years << QStringLiteral("%1 %2: %3")
                     .arg(year.stationNumber)
                     .arg(year.year)
                     .arg(comparisonText(year.total));
    QCOMPARE(years, (QStringList{
                        QStringLiteral("9 2023: 1 0 12 6"),
                        QStringLiteral("042 2023: 5 1 160 30"),
                        QStringLiteral("042 2024: 1 1 75 50"),
                        QStringLiteral("117 2023: 1 0 100 40"),
                    }));
    // Rows read without a series have no years to give.
    QVERIFY(stationYearComparisons(withoutSeries.rows).empty());
}

// Read without a series, the rows and the table are what they always were.
void TestInternational::noSeriesNoComparison() {
    TEMP_FOLDER(dir);
    Protocol april;
    april.days[1] = "8;0;2;0;20";
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("202304_042.csv")), protocolfiles::bytes(april)));
    const Overview overview = readOverview(dir.path());
    QVERIFY(!overview.international);
    QCOMPARE(overview.rows.size(), std::size_t(1));
    QVERIFY(!overview.rows[0].international);
    QVERIFY(csvText(overview).startsWith(CsvHeader));
    QCOMPARE(csvText(overview).count(u','), 2 * (CsvHeader.count(u',')));
}

void TestInternational::comparisonArithmetic_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<qint64>("sumInternational");
    QTest::addColumn<qint64>("sumR");
    // -1 can stand for nothing because quotients of sums that are not negative never reach it.
    QTest::addColumn<double>("isn"); // -1 for nothing
    QTest::addColumn<double>("k");   // -1 for nothing
    QTest::newRow("no days") << 0 << qint64(0) << qint64(0) << -1.0 << -1.0;
    QTest::newRow("sum of r 0") << 2 << qint64(8) << qint64(0) << 4.0 << -1.0;
    // An international sum of 0 is a result: k is 0 / 10 = 0. Only a divisor of 0 leaves a
    // quotient out, the days for isn() and the sum of r for k().
    QTest::newRow("international 0") << 2 << qint64(0) << qint64(10) << 0.0 << 0.0;
    QTest::newRow("thirds") << 3 << qint64(152) << qint64(30) << 152.0 / 3 << 152.0 / 30;
    // A leap year of the highest daily number.
    QTest::newRow("large sums") << 366 << qint64(366) * 1000 << qint64(366) * 700 << 1000.0
                                << 1000.0 / 700;
}

void TestInternational::comparisonArithmetic() {
    QFETCH(int, days);
    QFETCH(qint64, sumInternational);
    QFETCH(qint64, sumR);
    QFETCH(double, isn);
    QFETCH(double, k);
    InternationalComparison comparison{days, 0, sumInternational, sumR};
    QCOMPARE(comparison.isn().value_or(-1.0), isn);
    QCOMPARE(comparison.k().value_or(-1.0), k);
    // Added to a month of nothing, the same; added to itself, the same
    // quotients from doubled sums.
    InternationalComparison sum;
    sum += comparison;
    QCOMPARE(comparisonText(sum), comparisonText(comparison));
    // Adding works on the sums, so the quotients are unchanged: 152 / 30 becomes 304 / 60. Adding
    // up the quotients themselves would double them.
    sum += comparison;
    QCOMPARE(sum.days, 2 * days);
    QCOMPARE(sum.sumInternational, 2 * sumInternational);
    QCOMPARE(sum.sumR, 2 * sumR);
    QCOMPARE(sum.isn().value_or(-1.0), isn);
    QCOMPARE(sum.k().value_or(-1.0), k);
}

// Runs the slots without a GUI application, so no display is needed. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestInternational)
#include "tst_international.moc"
