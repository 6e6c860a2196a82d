// The draft of an unsaved sheet: its bytes, what counts as damaged, and
// which window keeps it.
#include "common/files.h"
#include "platform/error.h"
#include "storage/draft.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

Draft sampleDraft(const QString &folder) {
    Draft draft;
    draft.folder = folder;
    draft.written = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7), Qt::UTC);
    draft.sheet.header.values[ProtocolHeader::StationName] =
        QStringLiteral("Hvězdárna \"Ďáblice\"");
    draft.sheet.header.values[ProtocolHeader::Month] = QStringLiteral("2");
    draft.sheet.header.values[ProtocolHeader::Observer9] = QStringLiteral("Řehoř\nŠťastný");
    draft.sheet.daysInMonth = 28;
    for (int r = 0; r < SheetContent::RowCount; ++r)
        draft.sheet.rows[r][0] = r < 28 ? QString::number(r + 1) : QString();
    draft.sheet.rows[4][16] = QStringLiteral("mraky; vítr, \\ \u0001 konec");
    draft.sheet.rows[30][3] = QStringLiteral("7"); // a shaded day keeps its text
    return draft;
}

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

class TestDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void damaged_data();
    void damaged();
    void anotherFoldersDraftIsNotRead();
    void oneWindowKeepsAFoldersDraft();
};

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
    QTest::addColumn<QString>("reason");
    const QByteArray whole = draftBytes(sampleDraft(QStringLiteral("/data/protokoly")));
    QTest::newRow("cut off") << whole.left(whole.size() / 2) << QStringLiteral("platný zápis");
    QTest::newRow("no JSON") << QByteArray("Den;U;T;\r\n") << QStringLiteral("platný zápis");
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
    QTemporaryDir drafts;
    QTemporaryDir here;
    QTemporaryDir there;
    DraftStore store(drafts.path(), here.path());
    QVERIFY(store.claim());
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

void TestDraft::oneWindowKeepsAFoldersDraft() {
    QTemporaryDir drafts;
    QTemporaryDir folder;
    auto first = std::make_unique<DraftStore>(drafts.path(), folder.path());
    QVERIFY(first->claim());
    DraftStore second(drafts.path(), folder.path());
    QVERIFY(!second.claim());
    // The same folder under another spelling is the same folder.
    DraftStore third(drafts.path(), folder.path() + QStringLiteral("/./"));
    QCOMPARE(third.path(), first->path());
    QVERIFY(!third.claim());
    first.reset();
    QVERIFY(second.claim());
    // A draft folder that cannot be made: no claim, and nothing thrown.
    QVERIFY(writeBytes(drafts.filePath(QStringLiteral("soubor")), "x"));
    DraftStore blocked(drafts.filePath(QStringLiteral("soubor/koncepty")), folder.path());
    QVERIFY(!blocked.claim());
}

QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
