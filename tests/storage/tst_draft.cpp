// SPDX-License-Identifier: GPL-3.0-or-later
// The draft of an unsaved sheet: its bytes, what counts as damaged, and
// which window keeps it.
#include "common/files.h"
#include "common/tempfolder.h"
#include "platform/error.h"
#include "storage/draft.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

// Builds a February sheet whose texts are awkward for JSON: quotes, a line break, a backslash and
// a control character have to be escaped and come back unchanged. Calls with the same folder give
// equal drafts, so tests compare a stored sheet with a fresh call instead of keeping a copy.
Draft sampleDraft(const QString &folder) {
    Draft draft;
    draft.folder = folder;
    draft.written = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7), Qt::UTC);
    draft.sheet.header.values[ProtocolHeader::StationName] =
        QStringLiteral("Hvězdárna \"Ďáblice\"");
    draft.sheet.header.values[ProtocolHeader::Month] = QStringLiteral("2");
    draft.sheet.header.values[ProtocolHeader::Observer9] = QStringLiteral("Řehoř\nŠťastný");
    draft.sheet.daysInMonth = 28;
    // Index r stands for day r + 1: rows 0 to 27 get the texts 1 to 28, and rows 28 to 30 have no
    // number because the month has 28 days.
    for (int r = 0; r < SheetContent::RowCount; ++r)
        draft.sheet.rows[r][0] = r < 28 ? QString::number(r + 1) : QString();
    draft.sheet.rows[4][16] = QStringLiteral("mraky; vítr, \\ \u0001 konec");
    draft.sheet.rows[30][3] = QStringLiteral("7"); // a shaded day keeps its text
    return draft;
}

// Starts from the bytes draftBytes really writes, so a case made by changed differs from a
// readable draft just in what its change touches.
QJsonObject sampleObject() {
    return QJsonDocument::fromJson(draftBytes(sampleDraft(QStringLiteral("/data/protokoly"))))
        .object();
}

QByteArray changed(const std::function<void(QJsonObject &)> &change) {
    QJsonObject object = sampleObject();
    change(object);
    return QJsonDocument(object).toJson();
}

} // namespace

// Qt Test runs the private slots in order and calls damaged once for each row of damaged_data. The
// tests that touch files make temporary folders of their own, so no claim or draft passes from one
// to the next.
class TestDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void damaged_data();
    void damaged();
    void anotherFoldersDraftIsNotRead();
    void eachWindowKeepsADraftOfItsOwn();
    void draftsLeftBehind();
    void damagedDraftsAreSetAsideOneByOne();
    void draftFolderThatCannotBeMade();
    void backgroundWrites();
};

// Compares field by field first, so a failure names the part that was lost; the last check covers
// the rest of the sheet, including the text in the row past the month's end.
void TestDraft::roundTrip() {
    const Draft draft = sampleDraft(QStringLiteral("/data/protokoly"));
    const Draft back = parseDraft(draftBytes(draft));
    QCOMPARE(back.folder, draft.folder);
    QCOMPARE(back.written, draft.written);
    QCOMPARE(back.sheet.header, draft.sheet.header);
    QCOMPARE(back.sheet.daysInMonth, 28);
    QVERIFY(back.sheet == draft.sheet);
}

void TestDraft::damaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A fragment of the expected message. It tells the cases apart: a draft refused for another
    // reason than the intended one fails the test.
    QTest::addColumn<QString>("reason");
    const QByteArray whole = draftBytes(sampleDraft(QStringLiteral("/data/protokoly")));
    QTest::newRow("cut off") << whole.left(whole.size() / 2) << QStringLiteral("platný zápis");
    QTest::newRow("no JSON") << QByteArray("Den;U;T;\r\n") << QStringLiteral("platný zápis");
    // Valid JSON, but not an object, so it gets past the syntax check and is refused as no draft.
    QTest::newRow("a list") << QByteArray("[1, 2]") << QStringLiteral("neuložený protokol");
    QTest::newRow("another format")
        << changed([](QJsonObject &o) { o[QStringLiteral("format")] = QStringLiteral("x"); })
        << QStringLiteral("neuložený protokol");
    QTest::newRow("newer version")
        << changed([](QJsonObject &o) { o[QStringLiteral("version")] = 2; })
        << QStringLiteral("verze");
    QTest::newRow("no folder") << changed([](QJsonObject &o) {
        o.remove(QStringLiteral("folder"));
    }) << QStringLiteral("složka");
    QTest::newRow("no time") << changed([](QJsonObject &o) {
        o[QStringLiteral("written")] = QStringLiteral("včera");
    }) << QStringLiteral("čas");
    QTest::newRow("19 header fields") << changed([](QJsonObject &o) {
        QJsonArray header = o[QStringLiteral("header")].toArray();
        header.removeLast();
        o[QStringLiteral("header")] = header;
    }) << QStringLiteral("hlavička");
    // The sample has the month as the text "2"; the number 2 in its place is refused, not
    // converted.
    QTest::newRow("a number for a text") << changed([](QJsonObject &o) {
        QJsonArray header = o[QStringLiteral("header")].toArray();
        header[4] = 2;
        o[QStringLiteral("header")] = header;
    }) << QStringLiteral("hlavička");
    QTest::newRow("month of 32 days")
        << changed([](QJsonObject &o) { o[QStringLiteral("daysInMonth")] = 32; })
        << QStringLiteral("délka měsíce");
    QTest::newRow("month length as text")
        << changed([](QJsonObject &o) { o[QStringLiteral("daysInMonth")] = QStringLiteral("30"); })
        << QStringLiteral("délka měsíce");
    QTest::newRow("a row missing") << changed([](QJsonObject &o) {
        QJsonArray rows = o[QStringLiteral("rows")].toArray();
        rows.removeLast();
        o[QStringLiteral("rows")] = rows;
    }) << QStringLiteral("řádků");
    // Index 7 is reported as row 8: the message counts rows from 1.
    QTest::newRow("a row short of a cell") << changed([](QJsonObject &o) {
        QJsonArray rows = o[QStringLiteral("rows")].toArray();
        QJsonArray row = rows[7].toArray();
        row.removeLast();
        rows[7] = row;
        o[QStringLiteral("rows")] = rows;
    }) << QStringLiteral("řádek 8");
}

void TestDraft::damaged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        parseDraft(bytes);
        QFAIL("a damaged draft was read");
    } catch (const ProtokolError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

void TestDraft::anotherFoldersDraftIsNotRead() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(here);
    TEMP_FOLDER(there);
    DraftStore store(drafts.path(), here.path());
    QCOMPARE(store.claim(), DraftStore::Claim::Taken);
    QVERIFY(!store.read());
    store.write(sampleDraft(here.path()).sheet);
    const std::optional<Draft> mine = store.read();
    QVERIFY(mine);
    QVERIFY(mine->sheet == sampleDraft(here.path()).sheet);
    // The file names another folder: not this folder's draft.
    QVERIFY(writeBytes(store.path(), draftBytes(sampleDraft(there.path()))));
    QVERIFY(!store.read());
    QVERIFY(QFile::exists(store.path()));
    // Another folder's store has a file of its own.
    QVERIFY(DraftStore(drafts.path(), there.path()).path() != store.path());
}

void TestDraft::eachWindowKeepsADraftOfItsOwn() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    std::unique_ptr<DraftStore> first = claimOwnDraft(drafts.path(), folder.path());
    QCOMPARE(first->place(), 1);
    // Place 1 has the name a folder's one draft always had.
    QCOMPARE(first->path(), DraftStore(drafts.path(), folder.path()).path());
    std::unique_ptr<DraftStore> second = claimOwnDraft(drafts.path(), folder.path());
    QCOMPARE(second->place(), 2);
    QVERIFY(second->path() != first->path());
    // The same folder under another spelling is the same folder.
    std::unique_ptr<DraftStore> third =
        claimOwnDraft(drafts.path(), folder.path() + QStringLiteral("/./"));
    QCOMPARE(third->place(), 3);
    QCOMPARE(DraftStore(drafts.path(), folder.path() + QStringLiteral("/./"), 3).path(),
             third->path());
    QCOMPARE(DraftStore(drafts.path(), folder.path(), 2).claim(), DraftStore::Claim::Held);

    // The first window writes its draft and is gone without closing: its
    // place is free again, but its draft is not overwritten by a new window.
    first->write(sampleDraft(folder.path()).sheet);
    const QByteArray leftBehind = readBytes(first->path());
    const QString firstPath = first->path();
    first.reset();
    std::unique_ptr<DraftStore> fourth = claimOwnDraft(drafts.path(), folder.path());
    QCOMPARE(fourth->place(), 4);
    fourth->write(Draft{}.sheet);
    QCOMPARE(readBytes(firstPath), leftBehind);

    // A window that closed took its draft away: its place is the next one's.
    second->remove();
    second.reset();
    QCOMPARE(claimOwnDraft(drafts.path(), folder.path())->place(), 2);
}

void TestDraft::draftsLeftBehind() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    TEMP_FOLDER(elsewhere);
    std::unique_ptr<DraftStore> running = claimOwnDraft(drafts.path(), folder.path());
    running->write(sampleDraft(folder.path()).sheet);
    auto gone = [&](int place, const QByteArray &bytes) {
        DraftStore store(drafts.path(), folder.path(), place);
        return writeBytes(store.path(), bytes);
    };
    QVERIFY(gone(2, draftBytes(sampleDraft(folder.path()))));
    QVERIFY(gone(12, "damaged"));
    // Another folder's draft under this folder's name is claimed like any
    // other, and then read as none.
    QVERIFY(gone(5, draftBytes(sampleDraft(elsewhere.path()))));
    // Names that are no place.
    const QString base = QFileInfo(DraftStore(drafts.path(), folder.path()).path()).baseName();
    for (const QString &name :
         {base + QStringLiteral("-1.json"), base + QStringLiteral("-03.json"),
          base + QStringLiteral("-x.json"), base + QStringLiteral(".json.bak"),
          base + QStringLiteral("-2.json.poskozeny")})
        QVERIFY(writeBytes(drafts.filePath(name), "x"));

    std::vector<std::unique_ptr<DraftStore>> left =
        claimLeftBehindDrafts(drafts.path(), folder.path());
    QList<int> places;
    for (const auto &store : left)
        places << store->place();
    QCOMPARE(places, (QList<int>{2, 5, 12}));
    QVERIFY(left[0]->read());
    QVERIFY(!left[1]->read());
    QVERIFY_THROWS_EXCEPTION(ProtokolError, left[2]->read());
    // While claimed, nobody else is offered them; nor are they anyone's own place.
    QVERIFY(claimLeftBehindDrafts(drafts.path(), folder.path()).empty());
    QCOMPARE(claimOwnDraft(drafts.path(), folder.path())->place(), 3);
    // Another folder has none.
    QVERIFY(claimLeftBehindDrafts(drafts.path(), elsewhere.path()).empty());
}

void TestDraft::damagedDraftsAreSetAsideOneByOne() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    DraftStore store(drafts.path(), folder.path());
    QVERIFY(writeBytes(store.path(), "first damaged"));
    const std::optional<QString> first = store.setAside();
    QCOMPARE(first, store.path() + QStringLiteral(".poskozeny"));
    QVERIFY(!QFile::exists(store.path()));
    QVERIFY(writeBytes(store.path(), "second damaged"));
    const std::optional<QString> second = store.setAside();
    QCOMPARE(second, store.path() + QStringLiteral(".poskozeny-2"));
    QCOMPARE(readBytes(*first), QByteArray("first damaged"));
    QCOMPARE(readBytes(*second), QByteArray("second damaged"));
}

void TestDraft::draftFolderThatCannotBeMade() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    QVERIFY(writeBytes(drafts.filePath(QStringLiteral("soubor")), "x"));
    const QString blocked = drafts.filePath(QStringLiteral("soubor/koncepty"));
    DraftStore store(blocked, folder.path());
    QCOMPARE(store.claim(), DraftStore::Claim::Failed);
    QVERIFY2(store.failure().contains(QStringLiteral("nelze vytvořit")),
             qPrintable(store.failure()));
    try {
        claimOwnDraft(blocked, folder.path());
        QFAIL("a place was claimed in a folder that cannot be made");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), store.failure());
    }
    QVERIFY(claimLeftBehindDrafts(blocked, folder.path()).empty());
}

void TestDraft::backgroundWrites() {
    TEMP_FOLDER(drafts);
    TEMP_FOLDER(folder);
    const Draft sample = sampleDraft(folder.path());
    QObject context;
    QStringList failures;
    int written = 0;
    const auto report = [&](const std::optional<QString> &failure) {
        QCOMPARE(QThread::currentThread(), context.thread());
        if (failure)
            failures << *failure;
        else
            ++written;
    };
    {
        std::unique_ptr<DraftStore> store = claimOwnDraft(drafts.path(), folder.path());
        const QString path = store->path();
        // The newest sheet handed over is what the file holds, at the latest
        // once the store is gone.
        SheetContent older = sample.sheet;
        older.rows[0][16] = QStringLiteral("starší");
        store->writeInBackground(older, &context, report);
        store->writeInBackground(sample.sheet, &context, report);
        store.reset();
        QVERIFY(parseDraft(readBytes(path)).sheet == sample.sheet);
        // Each write that ended is reported, the ones that went well too.
        QVERIFY(QTest::qWaitFor([&] { return written > 0; }, 10000));
    }
    {
        // Removed, it stays removed: no write still under way brings it back.
        std::unique_ptr<DraftStore> store = claimOwnDraft(drafts.path(), folder.path());
        for (int i = 0; i < 20; ++i)
            store->writeInBackground(sample.sheet, &context, report);
        store->remove();
        QVERIFY(!QFile::exists(store->path()));
        QTest::qWait(50);
        QVERIFY(!QFile::exists(store->path()));
    }
    QCOMPARE(failures, QStringList());
    {
        // A failure is reported on the context's thread, in the words of
        // every failed write.
        std::unique_ptr<DraftStore> store = claimOwnDraft(drafts.path(), folder.path());
        QVERIFY(QDir().mkpath(store->path() + QStringLiteral("/zabrano")));
        store->writeInBackground(sample.sheet, &context, report);
        QVERIFY(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 10000));
        QVERIFY2(failures.first().startsWith(QStringLiteral("Soubor „%1“ nelze zapsat: ")
                                                 .arg(QDir::toNativeSeparators(store->path()))),
                 qPrintable(failures.first()));
    }
}

QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
