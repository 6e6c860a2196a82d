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
