// SPDX-License-Identifier: GPL-3.0-or-later
// The name a protocol is saved under and the title of its page, and the
// names refused.
#include "common/errors.h"
#include "common/files.h"
#include "common/protocolfiles.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/protocolformat.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

// Checks how year, month and station number become the name of a protocol, its file name and its
// page title, and which names are refused. headerWith puts the three texts into an otherwise valid
// start header, so a refusal can come only from them. One table of rows serves both the file name
// and the title, which keeps the two from drifting apart. Names that cannot arise from a header
// are given straight to the plain name check.
ProtocolHeader headerWith(const QString &year, const QString &month, const QString &station) {
    ProtocolHeader h = startHeader();
    h[ProtocolHeader::Year] = year;
    h[ProtocolHeader::Month] = month;
    h[ProtocolHeader::StationNumber] = station;
    return h;
}

} // namespace

// The first tests go through a header, as a save does; the last pair tests the check of a bare
// name by itself.
class TestWriteNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileName_data();
    void fileName();
    void protocolNameAndTitle_data();
    void protocolNameAndTitle();
    void titleNeedsAWholeMonth();
    void badFileNameRefused_data();
    void badFileNameRefused();
    void plainFileNameCheck_data();
    void plainFileNameCheck();
};

// The name is the year as typed, the month as a number of at least two digits, "_", the station as
// typed and ".csv".
void TestWriteNames::fileName_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("name");
    QTest::newRow("start sheet") << "2018"
                                 << "1"
                                 << "000"
                                 << "201801_000.csv";
    QTest::newRow("two-digit month") << "2018"
                                     << "12"
                                     << "000"
                                     << "201812_000.csv";
    // The year is not completed to four digits: "18" and month 3 give "1803".
    QTest::newRow("short year") << "18"
                                << "3"
                                << "000"
                                << "1803_000.csv";
    // The month has to be a whole number but its range is not checked, so 13 goes into the name.
    QTest::newRow("month 13 not tested") << "2018"
                                         << "13"
                                         << "000"
                                         << "201813_000.csv";
    // Only the month loses its blank, because it is read as a number: " 7" becomes 7 and then
    // "07". Year and station are copied with their blanks.
    QTest::newRow("blanks stay") << " 2018"
                                 << " 7"
                                 << "0 1 "
                                 << " 201807_0 1 .csv";
    // The month may be written in hexadecimal after a "$"; "$A" is 10 and gives "10".
    QTest::newRow("hex month") << "2018"
                               << "$A"
                               << "042"
                               << "201810_042.csv";
    // The padding counts digits and not the sign, so -1 becomes "-01".
    QTest::newRow("negative month") << "2018"
                                    << "-1"
                                    << "000"
                                    << "2018-01_000.csv";
    QTest::newRow("czech station")
        << "2019"
        << "2" << QString::fromUtf8("Žďár") << QString::fromUtf8("201902_Žďár.csv");
    QTest::newRow("leading dots are a name") << ".."
                                             << "1"
                                             << "000"
                                             << "..01_000.csv";
}

void TestWriteNames::fileName() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    QCOMPARE(protocolfile::fileName(headerWith(year, month, station)), name);
}

// The file's name and the title of the protocol's page come from one name.
void TestWriteNames::protocolNameAndTitle_data() {
    // The same rows are used again, so a case added for the file name is tested for the title as
    // well.
    fileName_data();
}

void TestWriteNames::protocolNameAndTitle() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, name);
    const ProtocolHeader header = headerWith(year, month, station);
    // chopped(4) below removes the last four characters whatever they are; this makes sure that
    // they are the extension.
    QVERIFY(name.endsWith(QStringLiteral(".csv")));
    QCOMPARE(protocolfile::protocolName(header), name.chopped(4));
    QCOMPARE(protocolfile::documentTitle(header), QStringLiteral("Protokol ") + name.chopped(4));
}

void TestWriteNames::titleNeedsAWholeMonth() {
    // The title needs the month as a number just as the file name does, so a month written as a
    // word raises the same kind of error instead of appearing in the title.
    const ProtocolHeader header =
        headerWith(QStringLiteral("2023"), QStringLiteral("březen"), QStringLiteral("034"));
    QCOMPARE(errorOf([&] { protocolfile::documentTitle(header); }),
             QStringLiteral("'březen' is not a valid integer value"));
}

void TestWriteNames::badFileNameRefused_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("message");
    QTest::newRow("month not a number") << "2018"
                                        << "x"
                                        << "000"
                                        << "'x' is not a valid integer value";
    QTest::newRow("month empty") << "2018"
                                 << ""
                                 << "000"
                                 << "'' is not a valid integer value";
    QTest::newRow("slash in year")
        << "../2018"
        << "1"
        << "000"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „../201801_000.csv“ obsahuje "
                             "znak „/“, který odděluje složky.");
    QTest::newRow("backslash in station")
        << "2018"
        << "1"
        << "..\\000"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „201801_..\\000.csv“ obsahuje "
                             "znak „\\“, který odděluje složky.");
    QTest::newRow("tab in station")
        << "2018"
        << "1"
        << "0\t0"
        << QString::fromUtf8("Protokol nelze uložit: název souboru „201801_0\\x090.csv“ obsahuje "
                             "řídicí znak (kód U+0009).");
}

void TestWriteNames::badFileNameRefused() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, station);
    QFETCH(QString, message);
    const ProtocolHeader header = headerWith(year, month, station);
    QCOMPARE(errorOf([&] { protocolfile::fileName(header); }), message);
    // The grid gets no texts, as the refusal concerns the name alone; prepare must pass on the
    // message that fileName gives.
    GridModel grid;
    QCOMPARE(errorOf([&] { protocolfile::prepare(header, FormHeaderLabels, grid); }), message);
}

void TestWriteNames::plainFileNameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("empty") << ""
                           << QString::fromUtf8("Protokol nelze uložit: název souboru je prázdný.");
    QTest::newRow("dot") << "."
                         << QString::fromUtf8("Protokol nelze uložit: název souboru „.“ neoznačuje "
                                              "soubor, ale složku.");
    QTest::newRow("dot dot") << ".."
                             << QString::fromUtf8("Protokol nelze uložit: název souboru „..“ "
                                                  "neoznačuje soubor, ale složku.");
    QTest::newRow("slash") << "a/b.csv"
                           << QString::fromUtf8("Protokol nelze uložit: název souboru „a/b.csv“ "
                                                "obsahuje znak „/“, který odděluje složky.");
    QTest::newRow("delete") << QString::fromUtf8("a\x7f.csv")
                            << QString::fromUtf8(
                                   "Protokol nelze uložit: název souboru „a\\x7f.csv“ "
                                   "obsahuje řídicí znak (kód U+007F).");
    QTest::newRow("c1 control") << QString(QChar(0x85))
                                << QString::fromUtf8("Protokol nelze uložit: název souboru „\\x85“ "
                                                     "obsahuje řídicí znak (kód U+0085).");
    QTest::newRow("blanks") << " a b .csv" << QString();
    QTest::newRow("three dots") << "..." << QString();
    QTest::newRow("hidden") << ".csv" << QString();
}

void TestWriteNames::plainFileNameCheck() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    // errorOf returns this text when nothing was thrown, so accepted and refused names go through
    // the same comparison.
    const QString expected = message.isEmpty() ? QStringLiteral("<no error>") : message;
    QCOMPARE(errorOf([&] { protocolfile::checkPlainFileName(name); }), expected);
}

// No graphical application is needed, since only strings are compared here.
QTEST_GUILESS_MAIN(TestWriteNames)
#include "tst_write_names.moc"
