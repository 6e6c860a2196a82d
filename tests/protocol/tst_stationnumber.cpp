// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/stationnumber.h"

#include <QTest>

// The one order of station numbers, which the overview's rows, the table's
// "Číslo" column and the charts' stations share.
class TestStationNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
};

void TestStationNumber::order_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1: a first, 0: level, 1: b first
    QTest::newRow("by value, not by text") << "42"
                                           << "1234" << -1;
    QTest::newRow("leading zeros do not count") << "5"
                                                << "042" << -1;
    QTest::newRow("equal values by their text") << "042"
                                                << "42" << -1;
    QTest::newRow("the same text") << "042"
                                   << "042" << 0;
    QTest::newRow("zero and zeros") << "0"
                                    << "000" << -1;
    QTest::newRow("numbers before texts") << "99999"
                                          << "A1" << -1;
    QTest::newRow("a text after a number") << "Č-1"
                                           << "7" << 1;
    // Only digits make a number: a sign, a blank or "$" as the grid reads
    // numbers make a text here.
    QTest::newRow("a sign is text") << "+5"
                                    << "117" << 1;
    QTest::newRow("a blank is text") << " 5"
                                     << "117" << 1;
    QTest::newRow("hexadecimal is text") << "$10"
                                         << "11" << 1;
    QTest::newRow("the empty text is no number") << ""
                                                 << "1" << 1;
    QTest::newRow("texts by their codes") << "Z"
                                          << "a" << -1;
    QTest::newRow("texts by their codes, beyond ASCII") << "Č"
                                                        << "D" << 1;
    // Longer than any integer type holds.
    QTest::newRow("long numbers") << "123456789012345678901234567890"
                                  << "123456789012345678901234567891" << -1;
    QTest::newRow("long numbers, longer") << "99999999999999999999"
                                          << "100000000000000000000" << -1;
}

void TestStationNumber::order() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(compareStationNumbers(a, b), expected);
    // The other way round, the other answer.
    QCOMPARE(compareStationNumbers(b, a), -expected);
}

QTEST_GUILESS_MAIN(TestStationNumber)
#include "tst_stationnumber.moc"
