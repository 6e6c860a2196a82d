// SPDX-License-Identifier: GPL-3.0-or-later
// A directory listed with each entry's raw last-write time: small folders,
// and folders large enough to be looked at by several threads.
#include "common/files.h"
#include "common/tempfolder.h"
#include "platform/dirlisting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

namespace {

bool endsWithCsv(QStringView name) {
    return name.endsWith(QStringLiteral(".csv"));
}

QHash<QString, qint64> asHash(const std::vector<TimedEntry> &entries) {
    QHash<QString, qint64> hash;
    for (const TimedEntry &e : entries)
        hash.insert(e.name, e.modifiedSeconds);
    return hash;
}

} // namespace

class TestDirListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyEntryWithItsOwnTime_data();
    void everyEntryWithItsOwnTime();
    void folderThatCannotBeRead();
};

void TestDirListing::everyEntryWithItsOwnTime_data() {
    QTest::addColumn<int>("files");
    QTest::newRow("a few") << 5;
    // Beyond a few thousand entries the looks are shared among threads.
    QTest::newRow("many thousand") << 12289;
}

void TestDirListing::everyEntryWithItsOwnTime() {
    QFETCH(int, files);
    TEMP_FOLDER(dir);
    const qint64 base = 1700000000;
    QHash<QString, qint64> expected;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("%1.csv").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Times before 1970 and odd seconds included.
        const qint64 seconds = (i % 7 == 0 ? -base : base) + 3 * i;
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                                 QFileDevice::FileModificationTime));
        expected.insert(name, seconds);
    }
    // Names the filter does not take are not looked at; a directory is an
    // entry like any other; hidden ones count.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("notes.txt")), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    const qint64 folderTime =
        QFileInfo(dir.filePath(QStringLiteral("folder.csv"))).lastModified().toSecsSinceEpoch();
    expected.insert(QStringLiteral("folder.csv"), folderTime);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral(".hidden.csv")), "x"));
    QVERIFY(setModified(dir.filePath(QStringLiteral(".hidden.csv")),
                        QDateTime::fromSecsSinceEpoch(base, Qt::UTC)));
    expected.insert(QStringLiteral(".hidden.csv"), base);
#ifdef Q_OS_UNIX
    // A link that leads nowhere cannot be looked at through, and is left out.
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("x.csv"))));
#endif

    const std::vector<TimedEntry> listed = listTimedEntries(dir.path(), endsWithCsv);
    QCOMPARE(listed.size(), std::size_t(expected.size()));
    QCOMPARE(asHash(listed), expected);
}

void TestDirListing::folderThatCannotBeRead() {
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("file.csv")), "x"));
    QVERIFY(listTimedEntries(dir.filePath(QStringLiteral("file.csv")), endsWithCsv).empty());
    QVERIFY(listTimedEntries(dir.filePath(QStringLiteral("missing")), endsWithCsv).empty());
}

QTEST_GUILESS_MAIN(TestDirListing)
#include "tst_dirlisting.moc"
