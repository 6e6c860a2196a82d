// SPDX-License-Identifier: GPL-3.0-or-later
// The one read of a file: what it gives, each reason it refuses a file with
// its one text, and a prefix of a file larger than the reader wants.
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "platform/readfile.h"
#include "platform/textlines.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// What stands at the path read.
enum class Entry {
    File,
    Nothing,
    DanglingLink,
    LinkLoop,
    LongName,
    Directory,
    NamedPipe,
    Device,
    Unreadable,
    Failing
};

// Makes the entry at the path; false with a reason to skip when this system
// cannot make it.
bool makeEntry(Entry entry, const QString &path, const QByteArray &bytes, QString &path2,
               QString &skip) {
    path2 = path;
    switch (entry) {
    case Entry::File:
        return writeBytes(path, bytes);
    case Entry::Nothing:
        return true;
    case Entry::DanglingLink:
#ifdef Q_OS_WIN
        // QFile::link makes a shortcut (.lnk) there, an ordinary file.
        skip = QString::fromLatin1(posix::NoLinks);
        return false;
#else
        return QFile::link(path + QStringLiteral(".gone"), path);
#endif
    case Entry::LinkLoop:
#ifdef Q_OS_WIN
        skip = QString::fromLatin1(posix::NoLinks);
        return false;
#else
        // Two links that lead to each other.
        return QFile::link(path + QStringLiteral(".b"), path) &&
               QFile::link(path, path + QStringLiteral(".b"));
#endif
    case Entry::LongName:
#ifdef Q_OS_WIN
        // QFileInfo tells a name Windows refuses only as a file that is not
        // there; the reason is the system's, in its own language.
        skip = QStringLiteral("Windows tells a name too long only as a missing file");
        return false;
#else
        // Longer than any file system takes a name.
        path2 = path + QString(300, u'x');
        return true;
#endif
    case Entry::Directory:
        return QDir().mkdir(path);
    case Entry::NamedPipe:
        if (!posix::makeNamedPipe(path)) {
            skip = QString::fromLatin1(posix::Missing);
            return false;
        }
        return true;
    case Entry::Device:
        path2 = QStringLiteral("/dev/null");
        if (!QFile::exists(path2)) {
            skip = QStringLiteral("the system has no /dev/null");
            return false;
        }
        return true;
    case Entry::Unreadable:
        if (!posix::Available) {
            skip = QString::fromLatin1(posix::NoPermissionBits);
            return false;
        }
        if (posix::isRoot()) {
            skip = QStringLiteral("root reads any file");
            return false;
        }
        return writeBytes(path, bytes) && QFile::setPermissions(path, QFileDevice::WriteOwner);
    case Entry::Failing:
        // It opens, but its first read fails.
        path2 = QStringLiteral("/proc/self/mem");
        if (!QFile::exists(path2)) {
            skip = QStringLiteral("the system has no /proc/self/mem");
            return false;
        }
        return true;
    }
    return false;
}

} // namespace

// Lets Entry be the type of a test data column. The macro has to stand outside any namespace and
// before the first use of the type in addColumn.
Q_DECLARE_METATYPE(Entry)

class TestReadFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeFile_data();
    void wholeFile();
    void prefix_data();
    void prefix();
    void bufferReusedWithoutLeftovers();
};

void TestReadFile::wholeFile_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("cause"); // -1: read
    QTest::addColumn<QString>("text");
    const QByteArray some = "Den;U;T;\r\n1;8;\r\n";
    const auto cause = [](ReadFailure f) { return static_cast<int>(f); };
    QTest::newRow("a file") << Entry::File << some << MaxInputFileBytes << -1 << QString();
    QTest::newRow("an empty file")
        << Entry::File << QByteArray() << MaxInputFileBytes << -1 << QString();
    QTest::newRow("a file as large as the limit")
        << Entry::File << some << qint64(some.size()) << -1 << QString();
    QTest::newRow("nothing there")
        << Entry::Nothing << QByteArray() << MaxInputFileBytes << cause(ReadFailure::Missing)
        << QString::fromUtf8("soubor neexistuje.");
    // The link is named for what it is, with where it leads.
    QTest::newRow("a link to nothing")
        << Entry::DanglingLink << QByteArray() << MaxInputFileBytes
        << cause(ReadFailure::DanglingLink)
        << QString::fromUtf8("je to odkaz na „<dir>/a.csv.gone“, kde žádný soubor není.");
    QTest::newRow("links that lead to each other")
        << Entry::LinkLoop << QByteArray() << MaxInputFileBytes << cause(ReadFailure::LinkLoop)
        << QString::fromUtf8("je to odkaz, který vede v kruhu přes další odkazy zpět na sebe "
                             "(nebo přes příliš mnoho odkazů za sebou).");
    // The system's reason, which Qt does not translate, in Czech.
    QTest::newRow("a name too long")
        << Entry::LongName << QByteArray() << MaxInputFileBytes << cause(ReadFailure::CannotOpen)
        << QString::fromUtf8("nelze ho otevřít: Název souboru je příliš dlouhý.");
    QTest::newRow("a folder") << Entry::Directory << QByteArray() << MaxInputFileBytes
                              << cause(ReadFailure::Directory)
                              << QString::fromUtf8("je to složka.");
    // Opening it would wait for a writer for ever.
    QTest::newRow("a named pipe") << Entry::NamedPipe << QByteArray() << MaxInputFileBytes
                                  << cause(ReadFailure::NotRegular)
                                  << QString::fromUtf8("není to obyčejný soubor.");
    // It would give bytes for ever.
    QTest::newRow("a device") << Entry::Device << QByteArray() << MaxInputFileBytes
                              << cause(ReadFailure::NotRegular)
                              << QString::fromUtf8("není to obyčejný soubor.");
    // The system's reason, in the C locale's words.
    QTest::newRow("no permission to read")
        << Entry::Unreadable << some << MaxInputFileBytes << cause(ReadFailure::CannotOpen)
        << QString::fromUtf8("nelze ho otevřít: Permission denied.");
    QTest::newRow("a read that fails")
        << Entry::Failing << QByteArray() << MaxInputFileBytes << cause(ReadFailure::CannotRead)
        << QString::fromUtf8("nelze ho přečíst: …");
    QTest::newRow("a byte over the limit")
        << Entry::File << some << qint64(some.size() - 1) << cause(ReadFailure::TooLarge)
        << QString::fromUtf8("soubor je větší než 0 MiB; tak velké soubory program nečte.");
    QTest::newRow("over 16 MiB")
        << Entry::File << QByteArray(MaxInputFileBytes + 1, 'x') << MaxInputFileBytes
        << cause(ReadFailure::TooLarge)
        << QString::fromUtf8("soubor je větší než 16 MiB; tak velké soubory program nečte.");
}

void TestReadFile::wholeFile() {
    QFETCH(Entry, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(int, cause);
    QFETCH(QString, text);
    TEMP_FOLDER(dir);
    text.replace(QStringLiteral("<dir>"), QDir::toNativeSeparators(dir.path()));
    QString path;
    QString skip;
    if (!makeEntry(entry, dir.filePath(QStringLiteral("a.csv")), bytes, path, skip)) {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QFAIL("the entry could not be made");
    }

    // A buffer that held something before: a failure leaves nothing in it.
    QByteArray read = "left from before";
    bool complete = false;
    const std::optional<ReadError> error =
        readRegularFile(path, limit, read, ReadExtent::Whole, &complete);
    if (entry == Entry::Unreadable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (cause < 0) {
        QVERIFY2(!error, qPrintable(error ? error->text() : QString()));
        QCOMPARE(read, bytes);
        QVERIFY(complete);
        return;
    }
    QVERIFY(error.has_value());
    QCOMPARE(static_cast<int>(error->cause), cause);
    QCOMPARE(read, QByteArray());
    QVERIFY(!complete);
    if (text.endsWith(u'…')) {
        // The system's own words follow.
        text.chop(1);
        QVERIFY2(error->text().startsWith(text), qPrintable(error->text()));
        QVERIFY(error->text().size() > text.size() + 1);
        QVERIFY(!error->systemText.isEmpty());
    } else {
        QCOMPARE(error->text(), text);
    }
}

void TestReadFile::prefix_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("complete");
    QTest::newRow("shorter than the prefix") << QByteArray("abc") << qint64(10) << true;
    // A file that ends exactly at the limit is complete; the reader has to tell it from the next
    // row, which has one byte more and gives the same ten bytes.
    QTest::newRow("as long as the prefix") << QByteArray("0123456789") << qint64(10) << true;
    QTest::newRow("a byte longer") << QByteArray("0123456789a") << qint64(10) << false;
    // Larger even than the size at which a whole read is refused, yet a prefix read succeeds and
    // only reports that the file goes on.
    QTest::newRow("far longer, no failure")
        << QByteArray(MaxInputFileBytes + 1, 'x') << qint64(4096) << false;
}

void TestReadFile::prefix() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(bool, complete);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    QVERIFY(writeBytes(path, bytes));
    QByteArray read;
    bool whole = !complete;
    QVERIFY(!readRegularFile(path, limit, read, ReadExtent::Prefix, &whole));
    QCOMPARE(whole, complete);
    QCOMPARE(read, bytes.left(limit));
}

void TestReadFile::bufferReusedWithoutLeftovers() {
    TEMP_FOLDER(dir);
    const QString large = dir.filePath(QStringLiteral("large.csv"));
    const QString small = dir.filePath(QStringLiteral("small.csv"));
    const QByteArray largeBytes(100000, 'L');
    QVERIFY(writeBytes(large, largeBytes));
    QVERIFY(writeBytes(small, "small"));
    QByteArray buffer;
    QVERIFY(!readRegularFile(large, MaxInputFileBytes, buffer));
    QCOMPARE(buffer, largeBytes);
    QVERIFY(!readRegularFile(small, MaxInputFileBytes, buffer));
    QCOMPARE(buffer, QByteArray("small"));
    QVERIFY(!readRegularFile(large, MaxInputFileBytes, buffer));
    QCOMPARE(buffer, largeBytes);
}

// The reads need no window system, so a main with only a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReadFile)
#include "tst_readfile.moc"
