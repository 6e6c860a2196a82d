// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/czechqt.h"
#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/textencoding.h"
#include "platform/textint.h"
#include "protocol/calendar.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// The C library's numbers in Czech, as on a Czech desktop, where Qt applies
// the user's regional settings at start-up. The locale is built into a
// directory of the test's own when the system has not generated it.
bool useCzechCLocale(std::unique_ptr<QTemporaryDir> &built, QString &why) {
    // The same string is the locale's name and the name of the directory localedef writes, because
    // the C library looks for a directory of that name under LOCPATH.
    const char *name = "cs_CZ.UTF-8";
    // A failed setlocale returns null and leaves the current locale as it was, so the attempt
    // costs nothing. Once a built locale is in use, LOCPATH still points to it and later calls
    // return here, without running localedef again.
    if (std::setlocale(LC_NUMERIC, name))
        return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) {
        why = QStringLiteral("no cs_CZ.UTF-8 locale and no localedef to build one");
        return false;
    }
    // The caller owns the directory through built. It is deleted with the object, so the object
    // has to outlive every call that may load the locale from it.
    built = std::make_unique<QTemporaryDir>();
    QProcess def;
    def.start(localedef, {QStringLiteral("-i"), QStringLiteral("cs_CZ"), QStringLiteral("-f"),
                          QStringLiteral("UTF-8"), built->filePath(QString::fromLatin1(name))});
    // Whether the build worked is judged by the second setlocale below, not by the exit status;
    // the wait ends after a minute at the latest.
    def.waitForFinished(60000);
    // LOCPATH names the parent directory, not the locale's own, and has to be set before the next
    // setlocale, which reads it.
    qputenv("LOCPATH", QFile::encodeName(built->path()));
    if (std::setlocale(LC_NUMERIC, name))
        return true;
    why = QStringLiteral("localedef could not build cs_CZ.UTF-8: ") +
          QString::fromLocal8Bit(def.readAllStandardError());
    return false;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once for each
// row its _data slot adds.
class TestPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textToIntAccepts_data();
    void textToIntAccepts();
    void textToIntRefuses_data();
    void textToIntRefuses();
    void oneDecimal_data();
    void oneDecimal();
    void twoDecimals_data();
    void twoDecimals();
    void percentAndTwoDigits();
    void commaWhateverTheLocale();
    // The rows of oneDecimal are used again, so both locales must give exactly the same texts.
    void oneDecimalUnderCzechCLocale_data() { oneDecimal_data(); }
    void oneDecimalUnderCzechCLocale();
    // Qt Test calls a slot of this name after the last test, wherever it is declared. The tests
    // declared below oneDecimalUnderCzechCLocale therefore still run with Czech numbers in the C
    // library once it has switched them.
    void cleanupTestCase();
    void monthLengths_data();
    void monthLengths();
    void errorReportAddsFullStopOnce();
    void qtSpeaksCzechFromTheProgramItself();
    void encodingOfBytes_data();
    void encodingOfBytes();
};

void TestPlatform::textToIntAccepts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("leading zeros") << "007" << 7;
    // Blanks are skipped before the number only; textToIntRefuses_data has the same thing behind
    // it refused.
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("blanks then sign") << "  -0" << 0;
    // Hexadecimal after a dollar sign: 1 * 16 + 15 = 31.
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0Xff" << 255;
    // The sign stands before the prefix and applies to the whole number: -(1 * 16 + 0) = -16.
    QTest::newRow("negative hex") << "-$10" << -16;
    QTest::newRow("max") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int: negating that literal would
    // give a wider type than the int column takes.
    QTest::newRow("min") << "-2147483648" << (-2147483647 - 1);
    QTest::newRow("max hex") << "$7FFFFFFF" << 2147483647;
    QTest::newRow("plain zero is decimal") << "0" << 0;
}

void TestPlatform::textToIntAccepts() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(textToInt(text), value);
}

void TestPlatform::textToIntRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank only") << "  ";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("full stop") << "1.5";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("letters") << "abc";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("hex digit in decimal") << "1A";
    // One more than the largest int; it must be refused, not wrapped round to a negative number.
    QTest::newRow("above max") << "2147483648";
    QTest::newRow("below min") << "-2147483649";
    // The same 2147483648 in hexadecimal. Its 32 bits would fit an unsigned number, but it is not
    // taken as the bit pattern of a negative int.
    QTest::newRow("hex above max") << "$80000000";
    QTest::newRow("huge") << "99999999999999999999";
    QTest::newRow("tab before") << "\t1";
    // Unicode counts this character as a decimal digit, so a parser relying on QChar::isDigit
    // would let it through; only 0 to 9 are wanted.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661");
}

void TestPlatform::textToIntRefuses() {
    QFETCH(QString, text);
    // QFAIL is reached only when nothing was thrown. The message must quote the text unchanged,
    // blanks included: "12 " gives "'12 ' is not a valid integer value".
    try {
        textToInt(text);
        QFAIL("accepted");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// Rounding goes by the exact binary value of the double, with exact halves away from zero.
// Multiplying by ten first would break this: 0.35 is stored slightly below 0.35, but 0.35 * 10
// gives exactly 3.5 and would round up to 0,4.
void TestPlatform::oneDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3,0";
    // 2.25 is stored exactly, so this is a true half; rounding halves to even would give 2,2.
    QTest::newRow("half up away from zero") << 2.25 << "2,3";
    QTest::newRow("single 0.35 is below the half") << static_cast<double>(0.35f) << "0,3";
    QTest::newRow("double 0.35 is below the half too") << 0.35 << "0,3";
    // As a float, 0.15 is stored as about 0.150000006, and widening it to double keeps that
    // excess. The double 0.15 further down lies just below the half and gives 0,1.
    QTest::newRow("single 0.15 is above the half") << static_cast<double>(0.15f) << "0,2";
    QTest::newRow("300/31") << 300.0 / 31 << "9,7";
    QTest::newRow("300/28") << 300.0 / 28 << "10,7";
    QTest::newRow("3100/28") << 3100.0 / 28 << "110,7";
    QTest::newRow("carry into a new digit") << 99.96 << "100,0";
    QTest::newRow("zero") << 0.0 << "0,0";
    QTest::newRow("negative half away from zero") << -2.25 << "-2,3";
    // The sign goes once the rounded digits are all zero, so no "-0,0" is shown.
    QTest::newRow("tiny negative has no sign") << -0.01 << "0,0";
    // The nearest double is about 123456789.049999997, just below the half, hence no rounding up.
    QTest::newRow("large") << 123456789.05 << "123456789,0";
    QTest::newRow("double 0.05 is just above the half") << 0.05 << "0,1";
    QTest::newRow("single 0.05 is just above the half") << static_cast<double>(0.05f) << "0,1";
    QTest::newRow("double 0.15 is just below the half") << 0.15 << "0,1";
    QTest::newRow("tiny") << 1e-300 << "0,0";
    QTest::newRow("subnormal") << 5e-324 << "0,0";
    // Beyond the range of a 64-bit integer, so the digits cannot come from a conversion to one.
    QTest::newRow("huge") << 1e20 << "100000000000000000000,0";
}

void TestPlatform::oneDecimal() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatOneDecimal(value), text);
}

void TestPlatform::twoDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1.0 << "1,00";
    // 1.125 is nine eighths and stored exactly: 112.5 hundredths go away from zero to 113. The
    // 1.005 and 0.615 below only look like halves, as their doubles lie slightly under them.
    QTest::newRow("exact half away from zero") << 1.125 << "1,13";
    QTest::newRow("negative exact half") << -1.125 << "-1,13";
    QTest::newRow("double 1.005 is just below the half") << 1.005 << "1,00";
    QTest::newRow("double 0.615 is just below the half") << 0.615 << "0,61";
    QTest::newRow("a third") << 1.0 / 3 << "0,33";
    QTest::newRow("tiny negative has no sign") << -0.004 << "0,00";
    QTest::newRow("negative ten keeps its sign") << -10.0 << "-10,00";
}

void TestPlatform::twoDecimals() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatTwoDecimals(value), text);
}

void TestPlatform::percentAndTwoDigits() {
    QCOMPARE(formatPercent(300.0 / 29), QStringLiteral("10,3%"));
    QCOMPARE(formatPercent(100.0), QStringLiteral("100,0%"));
    QCOMPARE(formatTwoDigits(1), QStringLiteral("01"));
    QCOMPARE(formatTwoDigits(12), QStringLiteral("12"));
    QCOMPARE(formatTwoDigits(0), QStringLiteral("00"));
    // Two digits are the least width, not a limit: longer numbers are not cut.
    QCOMPARE(formatTwoDigits(123), QStringLiteral("123"));
    // The minus sign is not counted as one of the two digits.
    QCOMPARE(formatTwoDigits(-1), QStringLiteral("-01"));
    // The smallest int has no positive counterpart in int, so negating it to get at its digits
    // would overflow.
    QCOMPARE(formatTwoDigits(-2147483647 - 1), QStringLiteral("-2147483648"));
}

void TestPlatform::commaWhateverTheLocale() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = formatOneDecimal(2.5);
    // Put back before the comparison, since a failing QCOMPARE returns from the function and would
    // leave the American locale to the later tests.
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("2,5"));
}

void TestPlatform::oneDecimalUnderCzechCLocale() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // Static, because the function runs anew for each row while the locale directory has to last
    // for all of them.
    static std::unique_ptr<QTemporaryDir> built;
    QString why;
    if (!useCzechCLocale(built, why))
        QSKIP(qPrintable(why));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    // The locale is really in force: the C library writes a decimal comma.
    QCOMPARE(QString::fromLatin1(probe), QStringLiteral("2,5"));
    QCOMPARE(formatOneDecimal(value), text);
}

void TestPlatform::cleanupTestCase() {
    std::setlocale(LC_NUMERIC, "C");
}

void TestPlatform::monthLengths_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    // Lengths in a year that is not a leap year, January at index 0, hence m - 1 below.
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("2023-%d", m) << m << 2023 << common[m - 1];
    QTest::newRow("feb 2024") << 2 << 2024 << 29;
    // Divisible by 100 but not by 400, so no leap year, unlike 2000.
    QTest::newRow("feb 1900") << 2 << 1900 << 28;
    QTest::newRow("feb 2000") << 2 << 2000 << 29;
    QTest::newRow("feb 2100") << 2 << 2100 << 28;
    // The Gregorian rule is carried on below year 1: 0 is divisible by 400 and has 29 days, -100
    // is not and has 28.
    QTest::newRow("feb year 0") << 2 << 0 << 29;
    QTest::newRow("feb year -4") << 2 << -4 << 29;
    QTest::newRow("feb year -100") << 2 << -100 << 28;
    QTest::newRow("feb year 65536") << 2 << 65536 << 29;
    // A month outside 1 to 12 has no days; the answer is 0 and not an error.
    QTest::newRow("month 0") << 0 << 2023 << 0;
    QTest::newRow("month 13") << 13 << 2023 << 0;
}

void TestPlatform::monthLengths() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(daysInMonth(month, year), days);
}

void TestPlatform::errorReportAddsFullStopOnce() {
    QCOMPARE(errorReportText(QStringLiteral("'x' is not a valid integer value")),
             QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(errorReportText(QStringLiteral("Hotovo.")), QStringLiteral("Hotovo."));
}

void TestPlatform::qtSpeaksCzechFromTheProgramItself() {
    // Built in, so that an installed program needs no translations package.
    QVERIFY(QFile::exists(QStringLiteral(":/i18n/qtbase_cs.qm")));
    const QLocale before;
    useCzechForQt();
    // translate gives back the source text when it finds no translation, so "Size" here would mean
    // the Czech catalogue is not in use.
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Velikost"));
    QCOMPARE(QLocale().language(), QLocale::Czech);
    QLocale::setDefault(before);
}

void TestPlatform::encodingOfBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text"); // of the bytes after any byte order mark
    const QString czech = QStringLiteral("Č.Poz.;Poznámka;Žďár");
    // ASCII bytes read the same in both encodings; with neither a mark nor a UTF-8 letter the
    // answer is Windows-1250, as it is for no bytes at all.
    QTest::newRow("ASCII") << QByteArray("Den;U;T;\r\n") << false << "Den;U;T;\r\n";
    QTest::newRow("empty") << QByteArray() << false << "";
    QTest::newRow("Windows-1250") << QByteArray("\xc8.Poz.;Pozn\xe1mka;\x8e\xef\xe1r") << false
                                  << czech;
    QTest::newRow("UTF-8") << czech.toUtf8() << true << czech;
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xef\xbb\xbf") + czech.toUtf8() << true << czech;
    // The mark alone decides for UTF-8, although the rest is plain ASCII, and it does not appear
    // in the text.
    QTest::newRow("a byte order mark before ASCII")
        << QByteArray("\xef\xbb\xbf;x;") << true << ";x;";
    // A mark further on is a character of the text, not dropped.
    QTest::newRow("a byte order mark inside")
        << QByteArray("a;\xef\xbb\xbf\xc5\xbe;") << true << QStringLiteral("a;\uFEFFž;");
    // One byte of Windows-1250 among UTF-8 letters: the whole is read as
    // Windows-1250, each byte a letter of its own.
    QTest::newRow("UTF-8 with one Windows-1250 letter")
        << czech.toUtf8() + "\x9e" << false << QStringLiteral("ÄŚ.Poz.;PoznĂˇmka;Ĺ˝ÄŹĂˇrž");
    // 0xC3 opens a two-byte letter whose second byte is absent, so the bytes are not UTF-8 and it
    // is read as the Windows-1250 letter Ă.
    QTest::newRow("UTF-8 letter cut short")
        << QByteArray("Pozn\xc3") << false << QStringLiteral("PoznĂ");
    // Bytes a UTF-8 decoder would accept in form only, not as UTF-8.
    QTest::newRow("overlong form of /") << QByteArray("a\xc0\xaf"
                                                      "b")
                                        << false << QStringLiteral("aŔŻb");
    // These bytes would encode U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("surrogate half")
        << QByteArray("\xed\xa0\x80") << false << QStringLiteral("í\u00A0€");
    // 0x9E cannot start a UTF-8 character, so the bytes are not UTF-8 in spite of the mark. Its
    // three bytes then stay in the text as letters.
    QTest::newRow("Windows-1250 with the bytes of a byte order mark")
        << QByteArray("\xef\xbb\xbf\x9e") << false << QStringLiteral("ď»żž");
}

void TestPlatform::encodingOfBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);
    const TextEncoding encoding = textEncodingOf(bytes);
    QCOMPARE(encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250);
    // The encoding found goes to both steps: textBody takes off a byte order mark, then decodeText
    // turns the remaining bytes into text.
    QCOMPARE(decodeText(textBody(bytes, encoding), encoding), text);
}

// Makes a main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
