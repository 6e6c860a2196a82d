// SPDX-License-Identifier: GPL-3.0-or-later
// Who may read what the program writes: a draft holds the user's names,
// address, telephone and e-mail and is the user's alone, whatever the umask;
// a protocol is the user's document and as open as the umask makes it.
#include "common/files.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "common/userfolders.h"
#include "platform/savefile.h"
#include "storage/draft.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

SheetContent typedSheet() {
    SheetContent sheet;
    sheet.header.values[ProtocolHeader::StationName] = QStringLiteral("Hvězdárna Ďáblice");
    sheet.header.values[ProtocolHeader::Observer9] = QStringLiteral("Řehoř Šťastný");
    sheet.rows[4][16] = QStringLiteral("oblačno");
    return sheet;
}

constexpr QFile::Permissions Mode755 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;
constexpr QFile::Permissions Mode644 =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

} // namespace

class TestDraftAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void draftIsTheUsersAlone_data();
    void draftIsTheUsersAlone();
    void olderDraftBecomesTheUsersAlone();
    void protocolKeepsTheUmask_data();
    void protocolKeepsTheUmask();
};

void TestDraftAccess::init() {
    if (!posix::Available)
        QSKIP(posix::NoPermissionBits);
}

void TestDraftAccess::draftIsTheUsersAlone_data() {
    // Which of the user's data folder (XDG_DATA_HOME) and the program's
    // folder in it are there before the first draft, each 0755.
    QTest::addColumn<int>("levelsThere");
    QTest::newRow("neither") << 0;
    QTest::newRow("the data folder") << 1;
    QTest::newRow("both") << 2;
}

void TestDraftAccess::draftIsTheUsersAlone() {
    QFETCH(int, levelsThere);
    TEMP_FOLDER(home);
    TEMP_FOLDER(folder);
    const QString dataHome = home.filePath(QStringLiteral("share"));
    const DataFolderAt data(dataHome);
    const QString drafts = draftDirectory();
    QCOMPARE(QFileInfo(drafts).absolutePath(), dataHome);
    const QStringList levels = {dataHome, drafts};
    for (int i = 0; i < levelsThere; ++i) {
        QVERIFY(QDir().mkdir(levels[i]));
        QVERIFY(QFile::setPermissions(levels[i], Mode755));
    }
    const QString homeMode = posix::modeOf(home.path());

    const posix::UmaskAs umask(022);
    const DraftPlace place = claimOwnPlace(drafts, folder.path());
    DraftWriter(place.path(), place.folder()).write(typedSheet());
    QVERIFY(readBytes(place.path()).contains("Řehoř Šťastný"));

    // A folder that was there stays as the user has it; one the program
    // made is the user's alone.
    for (int i = 0; i < levels.size(); ++i)
        QCOMPARE(posix::modeOf(levels[i]),
                 i < levelsThere ? QStringLiteral("755") : QStringLiteral("700"));
    QCOMPARE(posix::modeOf(home.path()), homeMode);
    QCOMPARE(posix::modeOf(place.path()), QStringLiteral("600"));
    QCOMPARE(posix::modeOf(place.lockPath()), QStringLiteral("600"));
}

void TestDraftAccess::olderDraftBecomesTheUsersAlone() {
    // A draft left behind readable by others (as earlier versions wrote
    // them): the next write of its place makes it the user's alone, though
    // Qt gives a file it replaces the old file's mode.
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    const QString path = DraftPlace(drafts.path(), folder.path()).path();
    QVERIFY(writeBytes(
        path, draftBytes(Draft{folder.path(), QDateTime::currentDateTimeUtc(), typedSheet()})));
    QVERIFY(QFile::setPermissions(path, Mode644));

    const posix::UmaskAs umask(022);
    std::vector<std::unique_ptr<DraftStore>> left =
        claimLeftBehindDrafts(drafts.path(), folder.path());
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left.front()->path(), path);
    left.front()->write(typedSheet());
    QCOMPARE(posix::modeOf(path), QStringLiteral("600"));
}

void TestDraftAccess::protocolKeepsTheUmask_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("mode");
    QTest::newRow("022") << 022 << QStringLiteral("644");
    QTest::newRow("027") << 027 << QStringLiteral("640");
}

void TestDraftAccess::protocolKeepsTheUmask() {
    QFETCH(int, mask);
    QFETCH(QString, mode);
    TEMP_FOLDER(folder);
    const QString path = folder.filePath(QStringLiteral("OND_2026_12.txt"));
    const posix::UmaskAs umask(mask);
    writeFileSafely(path, "Hvězdárna Ondřejov");
    QCOMPARE(readBytes(path), QByteArray("Hvězdárna Ondřejov"));
    QCOMPARE(posix::modeOf(path), mode);
}

QTEST_GUILESS_MAIN(TestDraftAccess)
#include "tst_draft_access.moc"
