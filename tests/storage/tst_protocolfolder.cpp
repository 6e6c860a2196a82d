#include "storage/protocolfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where the program keeps its protocols, chosen in real folders: a home of
// the test's own (HOME), with a Czech desktop's documents folder.
class TestProtocolFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void folderStartedIn_data();
    void folderStartedIn();
    void namedFolder();
    void namedFolderMissing();

private:
    QString documents() const { return home.filePath(QStringLiteral("Dokumenty")); }
    QTemporaryDir home;
    QString oldDir;
    QByteArray oldHome, oldConfig;
};

void TestProtocolFolder::init() {
    QVERIFY(home.isValid());
    oldDir = QDir::currentPath();
    oldHome = qgetenv("HOME");
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    // A Czech desktop names the documents folder in ~/.config/user-dirs.dirs.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    dirs.close();
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
}

void TestProtocolFolder::cleanup() {
    QDir::setCurrent(oldDir);
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    home.remove();
}

void TestProtocolFolder::folderStartedIn_data() {
    QTest::addColumn<QString>("startedIn");
    QTest::addColumn<bool>("documentsFolder");
    // As a desktop menu starts programs.
    QTest::newRow("the home folder") << "~" << true;
    // Nothing can be made in /proc, not even by root.
    QTest::newRow("a folder that cannot be written") << "/proc" << true;
    QTest::newRow("a folder removed after the start") << "~/gone" << true;
    QTest::newRow("a folder of one's own, from a terminal") << "~/pozorovani" << false;
    QTest::newRow("a folder outside the home") << "outside" << false;
}

void TestProtocolFolder::folderStartedIn() {
    QFETCH(QString, startedIn);
    QFETCH(bool, documentsFolder);
    QTemporaryDir outside;
    QString folder = startedIn;
    if (folder == QStringLiteral("outside"))
        folder = outside.path();
    else if (folder.startsWith(u'~'))
        folder = home.path() + folder.mid(1);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    if (startedIn == QStringLiteral("~/gone"))
        QVERIFY(QDir(folder).removeRecursively());

    const ProtocolFolder chosen = chooseProtocolFolder(QString());
    QCOMPARE(chosen.error, QString());
    const QString expected =
        documentsFolder ? documents() + QStringLiteral("/Protokol") : QDir(folder).absolutePath();
    QCOMPARE(chosen.path, expected);
    // Made when it is first needed, and only then.
    QCOMPARE(QFileInfo(documents() + QStringLiteral("/Protokol")).isDir(), documentsFolder);
    // The probe leaves nothing behind.
    QCOMPARE(QDir(chosen.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestProtocolFolder::namedFolder() {
    const QString named = home.filePath(QStringLiteral("archiv"));
    QVERIFY(QDir().mkpath(named));
    QVERIFY(QDir::setCurrent(home.path()));
    const ProtocolFolder chosen = chooseProtocolFolder(named);
    QCOMPARE(chosen.path, named);
    QVERIFY(!QFileInfo(documents() + QStringLiteral("/Protokol")).exists());
}

void TestProtocolFolder::namedFolderMissing() {
    const QString named = home.filePath(QStringLiteral("neni"));
    const ProtocolFolder chosen = chooseProtocolFolder(named);
    QCOMPARE(chosen.path, QString());
    QCOMPARE(chosen.error,
             QStringLiteral("Složka „%1“ neexistuje nebo to není složka.").arg(named));
    QVERIFY(!QFileInfo(named).exists());
}

QTEST_GUILESS_MAIN(TestProtocolFolder)
#include "tst_protocolfolder.moc"
