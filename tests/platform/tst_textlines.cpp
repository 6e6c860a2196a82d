// SPDX-License-Identifier: GPL-3.0-or-later
// The one line rule of every reader: the cursor over bytes and over decoded
// text, the lines it copies out, and the bound on a line's length, against
// lines found here by splitting at every LF.
#include "platform/textlines.h"

#include <QTest>

namespace {

// The rule spelt out another way: split at every LF, a CR before one taken
// off, nothing after a last LF.
QList<QByteArray> referenceLines(const QByteArray &text) {
    if (text.isEmpty())
        return {};
    QList<QByteArray> lines = text.split('\n');
    const bool ended = text.endsWith('\n');
    if (ended)
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool hadLineFeed = ended || i + 1 < lines.size();
        if (hadLineFeed && lines[i].endsWith('\r'))
            lines[i].chop(1);
    }
    return lines;
}

} // namespace

class TestTextLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void lineWithinBound_data();
    void lineWithinBound();
    void overlongLine_data();
    void overlongLine();
};

void TestTextLines::lines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("CR LF") << QByteArray("a;\r\nb;\r\n") << QList<QByteArray>{"a;", "b;"};
    QTest::newRow("LF") << QByteArray("a;\nb;\n") << QList<QByteArray>{"a;", "b;"};
    QTest::newRow("last line unended") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lone CR stays") << QByteArray("a\rb\r\r\n") << QList<QByteArray>{"a\rb\r"};
    QTest::newRow("CR at the very end stays") << QByteArray("a\r") << QList<QByteArray>{"a\r"};
    QTest::newRow("CR alone, no LF") << QByteArray("a\rb\r") << QList<QByteArray>{"a\rb\r"};
    QTest::newRow("empty lines") << QByteArray("\r\n\n;\n") << QList<QByteArray>{"", "", ";"};
    QTest::newRow("one LF") << QByteArray("\n") << QList<QByteArray>{""};
    QTest::newRow("CR LF alone") << QByteArray("\r\n") << QList<QByteArray>{""};
    QTest::newRow("empty text") << QByteArray() << QList<QByteArray>{};
}

void TestTextLines::lines() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(referenceLines(text), lines);
    QCOMPARE(splitLines(text), lines);
    QCOMPARE(splitLines(text, 1), lines.mid(0, 1));

    // The cursor's lines are views into the text, each where it begins.
    LineCursor cursor(text);
    QStringList decoded;
    for (const QByteArray &line : lines) {
        QVERIFY(!cursor.atEnd());
        const QByteArrayView view = cursor.next();
        QCOMPARE(view.toByteArray(), line);
        QVERIFY(view.data() >= text.constData() &&
                view.data() + view.size() <= text.constData() + text.size());
        decoded << QString::fromLatin1(line);
    }
    QVERIFY(cursor.atEnd());
    QVERIFY(cursor.next().isEmpty());
    QVERIFY(cursor.atEnd());

    // Decoded text follows the same rule.
    QCOMPARE(splitLines(QString::fromLatin1(text)), decoded);
}

void TestTextLines::lineWithinBound_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("within"); // the first line, at most 4 bytes
    QTest::newRow("at the bound, LF") << QByteArray("abcd\nx") << true;
    QTest::newRow("at the bound, CR LF") << QByteArray("abcd\r\nx") << true;
    QTest::newRow("one over, LF") << QByteArray("abcde\nx") << false;
    QTest::newRow("one over, CR LF") << QByteArray("abcde\r\nx") << false;
    QTest::newRow("far over") << QByteArray(1000, 'a') + "\n" << false;
    QTest::newRow("last line at the bound") << QByteArray("abcd") << true;
    QTest::newRow("last line one over") << QByteArray("abcde") << false;
    // Without a LF after it a CR is text, and counts.
    QTest::newRow("last line at the bound with its CR") << QByteArray("abc\r") << true;
    QTest::newRow("last line one over with its CR") << QByteArray("abcd\r") << false;
}

void TestTextLines::lineWithinBound() {
    QFETCH(QByteArray, text);
    QFETCH(bool, within);
    LineCursor cursor(text);
    const std::optional<QByteArrayView> line = cursor.nextWithin(4);
    QCOMPARE(line.has_value(), within);
    const QByteArray first = referenceLines(text).value(0);
    if (within) {
        QCOMPARE(line->toByteArray(), first);
    } else {
        // A line refused leaves the cursor before it.
        QCOMPARE(cursor.next().toByteArray(), first);
    }
    QCOMPARE(cursor.atEnd(), referenceLines(text).size() == 1);
}

void TestTextLines::overlongLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("overlong"); // 0 for none
    const QByteArray atBound(MaxLineBytes, 'x');
    const QByteArray over(MaxLineBytes + 1, 'x');
    QTest::newRow("all within") << "a\r\n" + atBound + "\r\n" + atBound << 3 << 0;
    QTest::newRow("second over") << "a\r\n" + over + "\r\nb" << 3 << 2;
    QTest::newRow("over beyond the lines looked at") << "a\n" + over << 1 << 0;
    QTest::newRow("last line over by its CR") << "a\n" + atBound + "\r" << 2 << 2;
    QTest::newRow("far over, no line end") << QByteArray(3 * MaxLineBytes, 'x') << 1 << 1;
}

void TestTextLines::overlongLine() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxLines);
    QFETCH(int, overlong);
    QCOMPARE(firstOverlongLine(text, maxLines).value_or(0), overlong);
    // The lines the bound looks at, as the reference splits them.
    const QList<QByteArray> lines = referenceLines(text).mid(0, maxLines);
    const auto found = std::find_if(lines.begin(), lines.end(), [](const QByteArray &line) {
        return line.size() > MaxLineBytes;
    });
    QCOMPARE(found == lines.end() ? 0 : int(found - lines.begin()) + 1, overlong);
}

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
