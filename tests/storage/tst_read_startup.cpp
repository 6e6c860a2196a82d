// SPDX-License-Identifier: GPL-3.0-or-later
// The header the start-up restores: which protocol of the folder it takes
// and what it reads of it.
#include "readtest.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "platform/dirlisting.h"
#include "platform/error.h"
#include "platform/savefile.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "storage/lastheader.h"
#include "storage/protocolcodec.h"
#include "storage/protocolformat.h"
#include "storage/protocollayout.h"
#include "storage/protocolreader.h"
#include "storage/protocoltext.h"

#include <QDir>
#include <QTest>
#include <functional>

// Checks how the start-up brings back the header of the last protocol. The helpers
// restoredHeaderValue and hasProtocolExtension are tried on plain strings, while the startUp tests
// write files into a temporary folder of their own and call readLastHeader on it. Where the choice
// between files matters, a file carries its own name as the station name, so the restored header
// tells which file was taken. Write times are set after the writing, since they decide the order
// in which files are tried. An entry that cannot be read gives way to the next one, and no header
// at all comes back when none is left.
class TestReadStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoredValue_data();
    void restoredValue();
    void protocolExtension_data();
    void protocolExtension();
    void startUpChoice_data();
    void startUpChoice();
    void startUpPassesOverNamedPipe();
    void startUpFollowsLinks();
    void startUpPassesOverAFileGoneSinceListing();
    void startUpShortFile();
    void startUpSemicolonValue();
};

// The rows fit one rule: drop the text up to the 19th ";", or up to the last one if there are
// fewer, then take out the first ";" of what remains. The caption line below holds exactly 19 of
// them, so the station name starts right behind it.
void TestReadStartup::restoredValue_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    const QString line1 =
        QString::fromUtf8("Den;U;T;g;f;r;gc;fc;rc;F;r Nor.;r Sou.;Oc;Obr.;Q;Č.Poz.;Poznámka;;"
                          "Hvězdárna (stanice)  ;");
    QTest::newRow("station name") << line1 + QString::fromUtf8("Ondřejov;")
                                  << QString::fromUtf8("Ondřejov");
    QTest::newRow("empty value") << line1 + ";"
                                 << "";
    // After the 19th ";" stands "A;B;". Only the first ";" is taken out, which is meant as the end
    // of the value, so "AB;" remains and the last ";" stays in the text.
    QTest::newRow("semicolon inside") << line1 + "A;B;"
                                      << "AB;";
    QTest::newRow("observer line") << QStringLiteral("11") + QString(19, u';') + "Novák;"
                                   << "Novák";
    QTest::newRow("line 21") << QStringLiteral("19") + QString(19, u';') << "";
    QTest::newRow("day line") << QStringLiteral("20") + QString(17, u';') << "";
    // With two ";" the text behind the last one counts, although no ";" ends it. The fields of
    // ParsedProtocol work otherwise: there an unended rest is dropped.
    QTest::newRow("few fields") << "a;b;c"
                                << "c";
    QTest::newRow("no semicolon") << "jen text"
                                  << "jen text";
    QTest::newRow("empty line") << ""
                                << "";
    // The 16 ";" and the three behind "mlha", "opar" and the empty field make 19, so the label
    // itself is taken for the value. Its first ";" goes and "Praha;" is joined on.
    QTest::newRow("remark pushed the value")
        << QStringLiteral("1") + QString(16, u';') + "mlha;opar;;Adresa    (stanice);Praha;"
        << "Adresa    (stanice)Praha;";
}

void TestReadStartup::restoredValue() {
    QFETCH(QString, line);
    QFETCH(QString, value);
    QCOMPARE(protocolfile::restoredHeaderValue(line), value);
}

void TestReadStartup::protocolExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("counts");
    QTest::newRow("lower") << "201801_000.csv" << true;
    QTest::newRow("upper") << "201801_000.CSV" << true;
    QTest::newRow("mixed") << "a.CsV" << true;
    QTest::newRow("only extension") << ".csv" << true;
    QTest::newRow("two dots") << "a.b.csv" << true;
    QTest::newRow("backup") << "201801_000.csv.bak" << false;
    QTest::newRow("no extension") << "201801_000" << false;
    QTest::newRow("no dot") << "csv" << false;
    QTest::newRow("longer") << "a.csvx" << false;
    QTest::newRow("shorter") << "a.cs" << false;
    QTest::newRow("trailing blank") << "a.csv " << false;
    // Its capital is "S", yet it is not one of the letters a to z.
    QTest::newRow("long s") << QString::fromUtf8("a.cſv") << false;
}

// The name must end in ".csv" with the letter case ignored for a to z only. A comparison through
// Unicode capitals would turn the long s into "S" and wrongly let that row count.
void TestReadStartup::protocolExtension() {
    QFETCH(QString, name);
    QFETCH(bool, counts);
    QCOMPARE(hasProtocolExtension(name), counts);
}

// Each row gives a folder, the file the start-up must take from it, and the full order in which it
// would fall back. The two lists of entries and seconds run in parallel, so a directory needs a
// number too, though it is not used.
void TestReadStartup::startUpChoice_data() {
    // Entries with their last-write time in seconds after an even base time;
    // a name ending in "/" is a directory, made now and so newer than all.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QString>("chosen"); // empty: no header
    QTest::addColumn<QStringList>("order");

    QTest::newRow("empty directory") << QStringList{} << QList<int>{} << "" << QStringList{};
    QTest::newRow("no protocol file")
        << QStringList{"notes.txt", "201801_000.csv.bak", "201801_000"} << QList<int>{0, 10, 20}
        << "" << QStringList{};
    QTest::newRow("newest wins, whatever its month")
        << QStringList{"201803_000.csv", "201801_000.csv", "201802_000.csv"}
        << QList<int>{100, 300, 200} << "201801_000.csv"
        << QStringList{"201801_000.csv", "201802_000.csv", "201803_000.csv"};
    QTest::newRow("upper-case extension counts")
        << QStringList{"a.csv", "b.CSV"} << QList<int>{0, 10} << "b.CSV"
        << QStringList{"b.CSV", "a.csv"};
    QTest::newRow("backup and bare name do not count")
        << QStringList{"a.csv", "a.csv.bak", "a"} << QList<int>{0, 10, 20} << "a.csv"
        << QStringList{"a.csv"};
    QTest::newRow("hidden file counts") << QStringList{"a.csv", ".b.csv"} << QList<int>{0, 10}
                                        << ".b.csv" << QStringList{".b.csv", "a.csv"};
    // The directory has the newest time and so heads the order, yet it yields no header. The
    // choice must go on to "a.csv", at 20 seconds, and not stop at the first entry that fails.
    QTest::newRow("directory passed over")
        << QStringList{"a.csv", "b.csv", "c.csv/"} << QList<int>{20, 10, 0} << "a.csv"
        << QStringList{"c.csv", "a.csv", "b.csv"};
    QTest::newRow("only a directory")
        << QStringList{"c.csv/"} << QList<int>{0} << "" << QStringList{"c.csv"};
    QTest::newRow("tie: first listed") << QStringList{"b.csv", "a.csv"} << QList<int>{10, 10}
                                       << "a.csv" << QStringList{"a.csv", "b.csv"};
    // With equal times the name decides. By plain character codes "B.csv" would come before
    // "a.csv", as capitals have the lower codes; the expected order puts "a" first.
    QTest::newRow("tie: listing ignores case")
        << QStringList{"B.csv", "a.csv", "C.csv"} << QList<int>{10, 10, 10} << "a.csv"
        << QStringList{"a.csv", "B.csv", "C.csv"};
    QTest::newRow("tie: capital before small")
        << QStringList{"a.csv", "A.csv"} << QList<int>{10, 10} << "A.csv"
        << QStringList{"A.csv", "a.csv"};
    // Times are compared in steps of two seconds. From the even base, 0 and 1 fall into the same
    // step, so this is a tie and the name decides for "a.csv".
    QTest::newRow("same two-second step") << QStringList{"a.csv", "b.csv"} << QList<int>{0, 1}
                                          << "a.csv" << QStringList{"a.csv", "b.csv"};
    // Here 1 belongs to the step from 0 and 2 starts the next one, so "b.csv" is newer although
    // the files are again just one second apart.
    QTest::newRow("next two-second step") << QStringList{"a.csv", "b.csv"} << QList<int>{1, 2}
                                          << "b.csv" << QStringList{"b.csv", "a.csv"};
}

void TestReadStartup::startUpChoice() {
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, seconds);
    QFETCH(QString, chosen);
    QFETCH(QStringList, order);
#ifdef Q_OS_WIN
    if (entries.contains(QStringLiteral("A.csv")) && entries.contains(QStringLiteral("a.csv")))
        QSKIP("Windows takes A.csv and a.csv for one file");
#endif
    TEMP_FOLDER(dir);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString name = entries[i];
        if (name.endsWith(u'/')) {
            name.chop(1);
            QVERIFY(QDir(dir.path()).mkdir(name));
            QVERIFY(QFileInfo(dir.filePath(name)).lastModified() > base.addSecs(1000));
            continue;
        }
        const QString path = dir.filePath(name);
        QVERIFY(writeBytes(path, markedFile(name)));
        QVERIFY(setModified(path, base.addSecs(seconds[i])));
    }
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    if (chosen.isEmpty()) {
        QVERIFY(!header.has_value());
    } else {
        QVERIFY(header.has_value());
        QCOMPARE((*header)[ProtocolHeader::StationName], chosen);
    }
    // The whole order, as the start-up falls back through it: each file is
    // the newest once those before it are gone. A directory is passed over.
    for (const QString &name : std::as_const(order)) {
        if (QFileInfo(dir.filePath(name)).isDir())
            continue;
        const std::optional<ProtocolHeader> next = readLastHeader(dir.path());
        QVERIFY2(next.has_value(), qPrintable(name));
        QCOMPARE((*next)[ProtocolHeader::StationName], name);
        QVERIFY(QFile::remove(dir.filePath(name)));
    }
    QVERIFY(!readLastHeader(dir.path()).has_value());
}

void TestReadStartup::startUpPassesOverNamedPipe() {
    if (!posix::Available)
        QSKIP(posix::Missing);
    // Opening a named pipe for reading would wait for a writer forever.
    TEMP_FOLDER(dir);
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    QVERIFY(writeBytes(older, markedFile(QStringLiteral("a.csv"))));
    QVERIFY(setModified(older, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));
    QVERIFY(posix::makeNamedPipe(dir.filePath(QStringLiteral("z.csv"))));
    // The pipe is listed, and newer than the protocol.
    const std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    QCOMPARE(listed.size(), std::size_t(2));
    const bool pipeFirst = listed[0].name == QStringLiteral("z.csv");
    QCOMPARE(listed[pipeFirst ? 0 : 1].name, QStringLiteral("z.csv"));
    QVERIFY(listed[pipeFirst ? 0 : 1].modifiedSeconds > listed[pipeFirst ? 1 : 0].modifiedSeconds);
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
}

void TestReadStartup::startUpFollowsLinks() {
    if (!posix::Available)
        QSKIP(posix::Missing);
    // A link counts with the time of what it points to, as it is read
    // through; a link that leads nowhere cannot be read and is left out.
    TEMP_FOLDER(dir);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    TEMP_FOLDER(elsewhere);
    const QString target = elsewhere.filePath(QStringLiteral("b.csv"));
    QVERIFY(writeBytes(target, markedFile(QStringLiteral("b.csv"))));
    QVERIFY(setModified(target, base.addSecs(20)));
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("b.csv"))));
    const QString older = dir.filePath(QStringLiteral("a.csv"));
    QVERIFY(writeBytes(older, markedFile(QStringLiteral("a.csv"))));
    QVERIFY(setModified(older, base.addSecs(10)));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone.csv")),
                        dir.filePath(QStringLiteral("z.csv"))));

    // The link counts with its target's time; the one leading nowhere is
    // not listed.
    std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    std::sort(listed.begin(), listed.end(),
              [](const TimedEntry &x, const TimedEntry &y) { return x.name < y.name; });
    QCOMPARE(listed.size(), std::size_t(2));
    QCOMPARE(listed[0].name, QStringLiteral("a.csv"));
    QCOMPARE(listed[1].name, QStringLiteral("b.csv"));
    QCOMPARE(listed[1].modifiedSeconds, base.addSecs(20).toSecsSinceEpoch());
    std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("b.csv"));
    // Older than the file beside it now: the link's own time does not count.
    QVERIFY(setModified(target, base));
    header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], QStringLiteral("a.csv"));
}

void TestReadStartup::startUpPassesOverAFileGoneSinceListing() {
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("a.csv")), markedFile(QStringLiteral("a.csv"))));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("z.csv")), markedFile(QStringLiteral("z.csv"))));
    const std::vector<TimedEntry> listed = listTimedEntries(dir.path(), hasProtocolExtension);
    QCOMPARE(listed.size(), std::size_t(2));
    // One of them is removed after the listing, before it is read: the
    // start-up's reader refuses it as gone, and reads the other.
    QVERIFY(QFile::remove(dir.filePath(listed.front().name)));
    ProtocolReader reader;
    const std::optional<ProtocolRefusal> gone =
        reader.loadStart(dir.filePath(listed.front().name), ProtocolHeader::FieldCount);
    QVERIFY(gone.has_value());
    QCOMPARE(gone->fileFailure, ReadFailure::Missing);
    QVERIFY(!reader.loadStart(dir.filePath(listed.back().name), ProtocolHeader::FieldCount));
    QCOMPARE(restoredHeader(reader.parsed())[ProtocolHeader::StationName], listed.back().name);
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE((*header)[ProtocolHeader::StationName], listed.back().name);
}

void TestReadStartup::startUpShortFile() {
    // The first ten lines of the earlier file, and line 3 without any ";".
    qsizetype cut = 0;
    for (int line = 0; line < 10; ++line)
        cut = EarlierFile.indexOf('\n', cut) + 1;
    QByteArray bytes = EarlierFile.left(cut);
    const qsizetype line3 = bytes.indexOf("1;8;30;");
    bytes.replace(line3, bytes.indexOf('\n', line3) - line3, "Adresa bez \xb9");
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("kratky.csv")), bytes));

    ProtocolHeader expected = earlierHeader();
    expected[ProtocolHeader::StationAddress] = QString::fromUtf8("Adresa bez ą");
    for (int f = ProtocolHeader::Method; f < ProtocolHeader::FieldCount; ++f)
        expected.values[f].clear();
    const std::optional<ProtocolHeader> header = readLastHeader(dir.path());
    QVERIFY(header.has_value());
    QCOMPARE(header->values, expected.values);
}

void TestReadStartup::startUpSemicolonValue() {
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = QStringLiteral("A;B");
    header[ProtocolHeader::Observer1] = QString::fromUtf8("Novák;Jan");
    GridModel grid;
    fillStartTexts(grid);
    TEMP_FOLDER(dir);
    QVERIFY(
        writeBytes(dir.filePath(QStringLiteral("201801_000.csv")), unguardedFile(header, grid)));
    ProtocolHeader expected = header;
    expected[ProtocolHeader::StationName] = QStringLiteral("AB;");
    expected[ProtocolHeader::Observer1] = QString::fromUtf8("NovákJan;");
    const std::optional<ProtocolHeader> restored = readLastHeader(dir.path());
    QVERIFY(restored.has_value());
    QCOMPARE(restored->values, expected.values);
}

QTEST_GUILESS_MAIN(TestReadStartup)
#include "tst_read_startup.moc"
