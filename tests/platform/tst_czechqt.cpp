// SPDX-License-Identifier: GPL-3.0-or-later
//
// Qt's own texts in Czech (useCzechForQt), in the order the program makes its
// application objects: one for the command line, destroyed, then the one of
// the windows. This test's main does the same.

#include "common/tempfolder.h"
#include "platform/czechqt.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTest>

// What fails with the device: opening it for writing, or writing to it.
enum class Failing { Open, Write };
Q_DECLARE_METATYPE(Failing)

class TestCzechQt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void czechInTheSecondApplication();
    void systemErrorsInCzech_data();
    void systemErrorsInCzech();
    void reasonsQtLeavesInEnglish_data();
    void reasonsQtLeavesInEnglish();

private:
    QLocale m_before;
};

void TestCzechQt::init() {
    m_before = QLocale();
    useCzechForQt();
}

void TestCzechQt::cleanup() {
    QLocale::setDefault(m_before);
}

// The translation the first application object took went with it; the
// second one, the windows', has its own.
void TestCzechQt::czechInTheSecondApplication() {
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Velikost"));
    QCOMPARE(QLocale().language(), QLocale::Czech);
    // Asked again, nothing changes.
    useCzechForQt();
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Velikost"));
}

// The reasons the system gives for a failed file come in Qt's Czech words
// where Qt has them, any other in the C library's words for the user's
// locale (C.UTF-8 here: English).
void TestCzechQt::systemErrorsInCzech_data() {
    QTest::addColumn<QString>("path"); // "<dir>" is a temporary directory
    QTest::addColumn<Failing>("failing");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full device") << QStringLiteral("/dev/full") << Failing::Write
                                   << QStringLiteral("Na zařízení není žádný volný úložný prostor");
    QTest::newRow("a missing folder")
        << QStringLiteral("<dir>/chybi/a.csv") << Failing::Open
        << QStringLiteral("Nepodařilo se najít žádný takový soubor nebo adresář");
    QTest::newRow("a folder, the C library's reason")
        << QStringLiteral("<dir>") << Failing::Open << QStringLiteral("Is a directory");
}

void TestCzechQt::systemErrorsInCzech() {
    QFETCH(QString, path);
    QFETCH(Failing, failing);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    QSKIP("Windows words a file's failure itself, in the language it was installed in");
#endif
    TEMP_FOLDER(dir);
    path.replace(QStringLiteral("<dir>"), dir.path());
    if (failing == Failing::Write && !QFile::exists(path))
        QSKIP("the system has no /dev/full");
    QFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QCOMPARE(opened, failing == Failing::Write);
    if (opened)
        QCOMPARE(file.write("x", 1), qint64(-1));
    QCOMPARE(file.errorString(), reason);
}

// The reasons Qt has no Czech for come in ours, from Qt's text of a real
// failure; those Qt has stay in its words.
void TestCzechQt::reasonsQtLeavesInEnglish_data() {
    QTest::addColumn<QString>("path"); // "<dir>" is a temporary directory
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << QStringLiteral("<dir>") << QStringLiteral("Je to složka");
    QTest::newRow("a name too long") << QStringLiteral("<dir>/") + QString(300, u'x')
                                     << QStringLiteral("Název souboru je příliš dlouhý");
    QTest::newRow("a file in the path")
        << QStringLiteral("<dir>/soubor/a.csv") << QStringLiteral("Část cesty není složka");
    QTest::newRow("Qt's own Czech stays")
        << QStringLiteral("<dir>/chybi/a.csv")
        << QStringLiteral("Nepodařilo se najít žádný takový soubor nebo adresář");
}

void TestCzechQt::reasonsQtLeavesInEnglish() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    QSKIP("Windows words a file's failure itself, in the language it was installed in");
#endif
    TEMP_FOLDER(dir);
    path.replace(QStringLiteral("<dir>"), dir.path());
    QFile plain(dir.filePath(QStringLiteral("soubor")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile file(path);
    QVERIFY(!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(czechSystemText(file.errorString()), reason);
    // A text that is no reason of the system's is left as it is.
    QCOMPARE(czechSystemText(QStringLiteral("soubor je otevřen v jiném programu")),
             QStringLiteral("soubor je otevřen v jiném programu"));
}

int main(int argc, char *argv[]) {
    {
        QCoreApplication commandLine(argc, argv);
        useCzechForQt();
    }
    QCoreApplication app(argc, argv);
    TestCzechQt test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_czechqt.moc"
