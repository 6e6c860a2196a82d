#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The program's options, answered before any window is made: run as a user
// runs it, without a display.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TestCommandLine::answersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The first line of what is printed on standard output.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString help = QStringLiteral("Použití: protokol [SLOŽKA]");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << help << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Protokol " PROTOKOL_VERSION) << QString();
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--tisk")} << 2 << QString()
        << QStringLiteral("protokol: neznámý argument „--tisk“; nápovědu vypíše protokol --help\n");
    QTest::newRow("two folders")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2 << QString()
        << QStringLiteral("protokol: neznámý argument „b“; nápovědu vypíše protokol --help\n");
    // Where Qt would abort, one line says why.
    QTest::newRow("no display") << QStringList() << 1 << QString()
                                << QStringLiteral("protokol: není k dispozici grafické prostředí "
                                                  "(proměnné DISPLAY ani WAYLAND_DISPLAY nejsou "
                                                  "nastaveny).\n");
}

void TestCommandLine::answersWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROTOKOL_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(printed.section(u'\n', 0, 0), out);
    QVERIFY(printed.isEmpty() || printed.endsWith(u'\n'));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    QCOMPARE(program.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
