// SPDX-License-Identifier: GPL-3.0-or-later
// A file is replaced whole or not at all; what counts as an existing file.
#include "common/errors.h"
#include "common/files.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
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

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

class TestWriteFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeCreatesAndReplaces();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fileHeldOpenElsewhereKept();
    void fileExistsTest_data();
    void fileExistsTest();
};

void TestWriteFiles::writeCreatesAndReplaces() {
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("201801_000.csv"));
    const QByteArray longer = QByteArray("first;\r\n").repeated(50);
    writeFileSafely(path, longer);
    QCOMPARE(readBytes(path), longer);
    // Replacing leaves nothing of the longer content behind.
    const QByteArray shorter("second;\r\n");
    writeFileSafely(path, shorter);
    QCOMPARE(readBytes(path), shorter);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("201801_000.csv")});
}

void TestWriteFiles::failedWriteKeepsOldFile_data() {
    QTest::addColumn<QString>("target"); // relative to the temporary directory
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("oldFile"); // empty: none
    QTest::newRow("directory missing") << "none/201801_000.csv"
                                       << ""
                                       << "201801_000.csv";
    QTest::newRow("target is a directory") << "201801_000.csv"
                                           << "201801_000.csv"
                                           << "";
    QTest::newRow("path through a file") << "201801_000.csv/x.csv"
                                         << ""
                                         << "201801_000.csv";
    // The old file's name is as long as names may be; the temporary file that
    // would take its place needs a longer one, so the replacement fails after
    // the new content was written.
    QTest::newRow("replacement fails") << QString(250, u'a') + QStringLiteral(".csv") << ""
                                       << QString(250, u'a') + QStringLiteral(".csv");
}

void TestWriteFiles::failedWriteKeepsOldFile() {
    QFETCH(QString, target);
    QFETCH(QString, directory);
    QFETCH(QString, oldFile);
    TEMP_FOLDER(dir);
    const QByteArray old("old;\xe8;\r\nsecond;\r\n");
    if (!directory.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(directory));
    if (!oldFile.isEmpty())
        QVERIFY(writeBytes(dir.filePath(oldFile), old));
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString path = dir.filePath(target);
    const QString message = errorOf([&] { writeFileSafely(path, QByteArray("new;\r\n")); });
    const QString lead =
        QString::fromUtf8("Soubor „%1“ nelze zapsat: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(message.startsWith(lead), qPrintable(message));
    QVERIFY2(message.size() > lead.size(), "the system's error text is missing");

    if (!oldFile.isEmpty())
        QCOMPARE(readBytes(dir.filePath(oldFile)), old);
    // No temporary file is left behind either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

// A spreadsheet or a viewer that shows a protocol holds it open and lets
// others read it, but not replace it. The save is refused with a reason the
// user can act on, the file stays as it was, and once it is closed the same
// save goes through.
void TestWriteFiles::fileHeldOpenElsewhereKept() {
#ifndef Q_OS_WIN
    QSKIP("only Windows lets a program that has a file open keep others from replacing it");
#else
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("201801_Ž42.csv"));
    const QByteArray old("old;\xe8;\r\n");
    QVERIFY(writeBytes(path, old));
    const HANDLE held =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const QString message = errorOf([&] { writeFileSafely(path, QByteArray("new;\r\n")); });
    CloseHandle(held);
    QCOMPARE(message, QStringLiteral("Soubor „%1“ nelze zapsat: soubor je otevřen v jiném "
                                     "programu, který ho nedovolí nahradit; zavřete ho tam a "
                                     "zkuste to znovu")
                          .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("201801_Ž42.csv")});
    writeFileSafely(path, QByteArray("new;\r\n"));
    QCOMPARE(readBytes(path), QByteArray("new;\r\n"));
#endif
}

void TestWriteFiles::fileExistsTest_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "201801_000.csv" << true;
    QTest::newRow("empty file") << "empty.csv" << true;
    QTest::newRow("directory") << "dir.csv" << false;
    QTest::newRow("nothing") << "none.csv" << false;
}

void TestWriteFiles::fileExistsTest() {
    QFETCH(QString, entry);
    QFETCH(bool, exists);
    TEMP_FOLDER(dir);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("201801_000.csv")), "x;\r\n"));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("empty.csv")), QByteArray()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir.csv")));
    QCOMPARE(fileExists(dir.filePath(entry)), exists);
}

QTEST_GUILESS_MAIN(TestWriteFiles)
#include "tst_write_files.moc"
