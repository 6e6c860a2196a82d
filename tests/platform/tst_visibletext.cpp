// SPDX-License-Identifier: GPL-3.0-or-later
// What a message quotes of a file: control characters shown as escapes, a
// line decoded in the file's encoding with the bytes that are no text shown
// the same way.
#include "platform/visibletext.h"

#include <QTest>

class TestVisibleText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void everyControl();
    void line_data();
    void line();
};

void TestVisibleText::text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("2023-05.csv") << QStringLiteral("2023-05.csv");
    QTest::newRow("an escape sequence clearing the screen")
        << QStringLiteral("a\x1b[2Jb") << QStringLiteral("a\\x1b[2Jb");
    QTest::newRow("a terminal title")
        << QStringLiteral("\x1b]0;titulek\x07.csv") << QStringLiteral("\\x1b]0;titulek\\x07.csv");
    QTest::newRow("a NUL inside") << QString::fromUtf8("p\0q", 3) << QStringLiteral("p\\x00q");
    QTest::newRow("a NUL at the end") << QString::fromUtf8("p\0", 2) << QStringLiteral("p\\x00");
    QTest::newRow("tab and line ends")
        << QStringLiteral("a\tb\r\nc") << QStringLiteral("a\\x09b\\x0d\\x0ac");
    QTest::newRow("DEL") << QStringLiteral("x\x7fy") << QStringLiteral("x\\x7fy");
    QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + QStringLiteral("2J")
                            << QStringLiteral("\\x9b2J");
    QTest::newRow("C1 bounds") << QString(QChar(0x80)) + QChar(0x9F) + QChar(0xA0)
                               << QStringLiteral("\\x80\\x9f") + QChar(0xA0);
    QTest::newRow("Czech letters") << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")
                                   << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    QTest::newRow("an emoji") << QStringLiteral("slunce ☀ 🌞.csv")
                              << QStringLiteral("slunce ☀ 🌞.csv");
    // A backslash is left as it is: a Windows path keeps its look.
    QTest::newRow("a Windows path")
        << QStringLiteral("C:\\Protokoly\\x1b.csv") << QStringLiteral("C:\\Protokoly\\x1b.csv");
}

void TestVisibleText::text() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(visibleText(text), shown);
}

// Each of the 65 control characters, and nothing else of the first 256.
void TestVisibleText::everyControl() {
    for (char16_t c = 0; c < 0x100; ++c) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const QString expected =
            control ? QStringLiteral("\\x%1").arg(int(c), 2, 16, QChar(u'0')) : QString(QChar(c));
        QCOMPARE(visibleText(QString(QChar(c))), expected);
    }
}

void TestVisibleText::line_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("ESC and NUL, Windows-1250")
        << QByteArray("a\x1b[2J\0b", 7) << false << QStringLiteral("a\\x1b[2J\\x00b");
    QTest::newRow("ESC and NUL, UTF-8")
        << QByteArray("a\x1b[2J\0b", 7) << true << QStringLiteral("a\\x1b[2J\\x00b");
    QTest::newRow("Czech letters in Windows-1250") << QByteArray("\xC8"
                                                                 "erven\xEC")
                                                   << false << QStringLiteral("Červeně");
    QTest::newRow("Czech letters in UTF-8")
        << QStringLiteral("Červeně").toUtf8() << true << QStringLiteral("Červeně");
    // The code page's undefined bytes are the C1 controls of their number.
    QTest::newRow("a byte Windows-1250 leaves undefined")
        << QByteArray("x\x81y") << false << QStringLiteral("x\\x81y");
    QTest::newRow("UTF-8 cut short") << QByteArray("ab\xC4") << true << QStringLiteral("ab\\xc4");
    QTest::newRow("a lone continuation byte") << QByteArray("a\x8D"
                                                            "b")
                                              << true << QStringLiteral("a\\x8db");
    QTest::newRow("an overlong NUL")
        << QByteArray("a\xC0\x80") << true << QStringLiteral("a\\xc0\\x80");
    QTest::newRow("a surrogate half")
        << QByteArray("\xED\xA0\x80z") << true << QStringLiteral("\\xed\\xa0\\x80z");
    QTest::newRow("a C1 control in UTF-8") << QByteArray("\xC2\x9B"
                                                         "2J")
                                           << true << QStringLiteral("\\x9b2J");
    QTest::newRow("an emoji in UTF-8")
        << QStringLiteral("🌞").toUtf8() << true << QStringLiteral("🌞");
}

void TestVisibleText::line() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, shown);
    QCOMPARE(visibleLine(bytes, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250), shown);
}

QTEST_GUILESS_MAIN(TestVisibleText)
#include "tst_visibletext.moc"
