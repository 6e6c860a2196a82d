// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's session without a form: what counts as saved, the draft that
// follows the typing, and the drafts left behind offered back at start.
#include "common/files.h"
#include "common/scripteddialogs.h"
#include "common/tempfolder.h"
#include "platform/error.h"
#include "protocol/protocolsheet.h"
#include "sheet/sheetsession.h"
#include "storage/draft.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Month and year are fixed because the offer patterns below spell out 3/2025. Only the station and
// the remark tell two sheets apart; the remark goes into the last column of day 5, which is index
// 4.
SheetContent sheetOf(const QString &station, const QString &remark) {
    SheetContent sheet;
    sheet.header.values[ProtocolHeader::StationNumber] = station;
    sheet.header.values[ProtocolHeader::Month] = QStringLiteral("3");
    sheet.header.values[ProtocolHeader::Year] = QStringLiteral("2025");
    sheet.daysInMonth = 31;
    for (int r = 0; r < SheetContent::RowCount; ++r)
        sheet.rows[r][0] = QString::number(r + 1);
    sheet.rows[4][SheetContent::ColumnCount - 1] = remark;
    return sheet;
}

// Waits until the file is there or gone; the draft is written on a thread of
// its own, a little behind the change.
bool waitForFile(const QString &path, bool present) {
    // Events are handled while waiting, so timers can fire. It gives false after 10 seconds.
    // Waiting for a file to go succeeds at once if it was never there, so a test of removal has to
    // see the file first.
    return QTest::qWaitFor([&] { return QFile::exists(path) == present; }, 10000);
}

// A draft some earlier window of the folder left behind in its place.
void leaveDraftBehind(const QString &drafts, const QString &folder, int place,
                      const SheetContent &sheet) {
    // The store is a temporary that ends with this statement, so no object of the test still holds
    // the place when a session starts.
    DraftStore(drafts, folder, place).write(sheet);
}

// Anchored at both ends, so any change in wording fails. The first capture is the station number,
// which tells whose draft is offered; the date and time are matched by shape only, since they
// depend on when the test runs.
const QRegularExpression FirstOffer(
    QStringLiteral("^question: Byl nalezen neuložený protokol \\(stanice (\\d+), 3/2025, rozepsáno "
                   "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Obnovit\\?$"));
const QRegularExpression FurtherOffer(QStringLiteral(
    "^question: Byl nalezen další neuložený protokol \\(stanice (\\d+), 3/2025, rozepsáno "
    "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Obnovit ho v novém okně\\?$"));

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void untouchedSheetKeepsNoDraft();
    void changeIsFollowedByItsDraft();
    void savedSheetRemovesTheDraft_data();
    void savedSheetRemovesTheDraft();
    void offeredDraft_data();
    void offeredDraft();
    void takenDraftKeepsItsPlace();
    void damagedDraftIsSetAside();
    void failureIsToldOnce();
    void failureIsToldOncePerOutage();

private:
    std::unique_ptr<QTemporaryDir> m_drafts;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ScriptedDialogs> m_dialogsOwned;
    std::unique_ptr<ProtocolSheet> m_sheet;

    std::unique_ptr<SheetSession> startSession() {
        return std::make_unique<SheetSession>(*m_sheet, *m_dialogsOwned, m_drafts->path(),
                                              m_folder->path());
    }
};

void TestSession::init() {
    m_drafts = std::make_unique<QTemporaryDir>();
    VERIFY_TEMP_FOLDER(*m_drafts);
    m_folder = std::make_unique<QTemporaryDir>();
    VERIFY_TEMP_FOLDER(*m_folder);
    m_dialogsOwned = std::make_unique<ScriptedDialogs>();
    m_sheet = std::make_unique<ProtocolSheet>();
    m_sheet->setContent(sheetOf(QStringLiteral("000"), QString()));
}

void TestSession::cleanup() {
    m_sheet.reset();
    m_dialogsOwned.reset();
    m_drafts.reset();
    m_folder.reset();
}

void TestSession::untouchedSheetKeepsNoDraft() {
    auto session = startSession();
    session->shown();
    QVERIFY(!session->hasUnsavedChanges());
    const QString path = session->draftPath();
    // An empty path would let the check for a missing file below succeed without proving anything.
    QVERIFY(!path.isEmpty());
    // A change that comes to nothing leaves no draft behind.
    session->sheetChanged();
    session->keepDraft();
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_dialogsOwned->shown.isEmpty());
}

void TestSession::changeIsFollowedByItsDraft() {
    auto session = startSession();
    const QString path = session->draftPath();
    m_sheet->grid().setText(3, SheetContent::FirstRow + 2, QStringLiteral("42"));
    QVERIFY(session->hasUnsavedChanges());
    // The timer, not the caller, writes it: the sheet's change starts it.
    QVERIFY(waitForFile(path, true));
    QVERIFY(QTest::qWaitFor(
        [&] {
            try {
                return parseDraft(readBytes(path)).sheet == m_sheet->content();
            } catch (const ProtokolError &) {
                return false;
            }
        },
        10000));
    const Draft written = parseDraft(readBytes(path));
    QCOMPARE(written.sheet.rows[2][3], QStringLiteral("42"));
    QCOMPARE(written.folder, DraftStore(m_drafts->path(), m_folder->path()).folder());
    QVERIFY(m_dialogsOwned->shown.isEmpty());
}

void TestSession::savedSheetRemovesTheDraft_data() {
    QTest::addColumn<bool>("saved");
    // Saved (or reopened): the sheet as it is becomes what it is compared
    // with. Typed back: the sheet is as saved again without a save.
    QTest::newRow("saved") << true;
    QTest::newRow("typed back as it was") << false;
}

void TestSession::savedSheetRemovesTheDraft() {
    QFETCH(bool, saved);
    auto session = startSession();
    const QString path = session->draftPath();
    const SheetContent original = m_sheet->content();
    m_sheet->setField(ProtocolHeader::StationAddress, QStringLiteral("Ondřejov"));
    QVERIFY(waitForFile(path, true));
    if (saved)
        session->markSaved();
    else
        m_sheet->setContent(original);
    QVERIFY(waitForFile(path, false));
    QVERIFY(!session->hasUnsavedChanges());
    QVERIFY(m_dialogsOwned->shown.isEmpty());
}

// The length of the list is also the number of drafts left behind, and answer i belongs to the
// draft in place i + 1.
void TestSession::offeredDraft_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("one taken") << QList<bool>{true};
    QTest::newRow("one declined") << QList<bool>{false};
    QTest::newRow("both taken") << QList<bool>{true, true};
    QTest::newRow("first taken, second declined") << QList<bool>{true, false};
    QTest::newRow("first declined, second taken here") << QList<bool>{false, true};
}

void TestSession::offeredDraft() {
    QFETCH(QList<bool>, answers);
    const QList<SheetContent> left = {sheetOf(QStringLiteral("111"), QStringLiteral("první")),
                                      sheetOf(QStringLiteral("222"), QStringLiteral("druhý"))};
    for (int i = 0; i < answers.size(); ++i)
        leaveDraftBehind(m_drafts->path(), m_folder->path(), i + 1, left[i]);
    const SheetContent untouched = m_sheet->content();
    m_dialogsOwned->answers = answers;
    auto session = startSession();
    // The window's own place is none of those the drafts fill.
    for (int i = 0; i < answers.size(); ++i)
        QVERIFY(session->draftPath() !=
                DraftStore(m_drafts->path(), m_folder->path(), i + 1).path());
    const OfferedDrafts taken = session->offerDrafts();

    QCOMPARE(m_dialogsOwned->shown.size(), answers.size());
    QCOMPARE(m_dialogsOwned->unscriptedQuestions, 0);
    bool takenHere = false;
    QList<SheetContent> toWindows;
    for (int i = 0; i < answers.size(); ++i) {
        // Once a draft is back on this sheet, the next one is offered a
        // window of its own.
        const QRegularExpressionMatch offer =
            (takenHere ? FurtherOffer : FirstOffer).match(m_dialogsOwned->shown[i]);
        QVERIFY2(offer.hasMatch(), qPrintable(m_dialogsOwned->shown[i]));
        QCOMPARE(offer.captured(1), left[i].header[ProtocolHeader::StationNumber]);
        const QString place = DraftStore(m_drafts->path(), m_folder->path(), i + 1).path();
        // A declined draft is gone; a taken one stays until it is saved.
        QCOMPARE(QFile::exists(place), answers[i]);
        if (answers[i] && takenHere)
            toWindows << left[i];
        if (answers[i] && !takenHere) {
            takenHere = true;
            QCOMPARE(session->draftPath(), place);
        }
    }
    QCOMPARE(taken.here.has_value(), takenHere);
    // The session only reads the sheet; the form puts the draft on it.
    QVERIFY(m_sheet->content() == untouched);
    if (takenHere) {
        QVERIFY(*taken.here == left[answers.indexOf(true)]);
        m_sheet->setContent(*taken.here);
        QVERIFY(session->hasUnsavedChanges());
    } else {
        QVERIFY(!session->hasUnsavedChanges());
    }
    QCOMPARE(int(taken.further.size()), toWindows.size());
    for (int i = 0; i < toWindows.size(); ++i) {
        const TakenDraft &window = taken.further[std::size_t(i)];
        QVERIFY(window.draft.sheet == toWindows[i]);
        QVERIFY(window.place);
        QVERIFY(QFile::exists(window.place->path()));
    }
}

void TestSession::takenDraftKeepsItsPlace() {
    const SheetContent left = sheetOf(QStringLiteral("333"), QStringLiteral("z minula"));
    leaveDraftBehind(m_drafts->path(), m_folder->path(), 1, left);
    m_dialogsOwned->answers = {true};
    auto session = startSession();
    const QString own = session->draftPath();
    const OfferedDrafts taken = session->offerDrafts();
    QVERIFY(taken.here);
    m_sheet->setContent(*taken.here);
    const QString place = DraftStore(m_drafts->path(), m_folder->path(), 1).path();
    QCOMPARE(session->draftPath(), place);
    // Typing on goes into the draft's place, not into the one claimed at
    // start, so that the sheet is never without a draft.
    m_sheet->grid().setText(5, SheetContent::FirstRow + 7, QStringLiteral("9"));
    QVERIFY(QTest::qWaitFor([&] { return readBytes(place).contains(QByteArrayLiteral("\"9\"")); },
                            10000));
    QVERIFY(!QFile::exists(own));
    QCOMPARE(parseDraft(readBytes(place)).sheet.rows[4][SheetContent::ColumnCount - 1],
             QStringLiteral("z minula"));
    // Saving ends it.
    session->markSaved();
    QVERIFY(waitForFile(place, false));
}

void TestSession::damagedDraftIsSetAside() {
    const QString place = DraftStore(m_drafts->path(), m_folder->path(), 1).path();
    QVERIFY(writeBytes(place, "{\"format\": "));
    auto session = startSession();
    const OfferedDrafts taken = session->offerDrafts();
    QCOMPARE(m_dialogsOwned->shown.size(), 1);
    const QString shown = m_dialogsOwned->shown.first();
    QVERIFY2(shown.startsWith(QStringLiteral("message: Neuložený protokol z minula nelze obnovit, "
                                             "jeho záloha je poškozená (")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral(". Byla odložena jako „")), qPrintable(shown));
    QVERIFY(!QFile::exists(place));
    QVERIFY(!taken.here);
    QVERIFY(taken.further.empty());
    QCOMPARE(m_dialogsOwned->unscriptedQuestions, 0);
}

void TestSession::failureIsToldOnce() {
    QVERIFY(writeBytes(m_drafts->filePath(QStringLiteral("soubor")), "x"));
    const QString blocked = m_drafts->filePath(QStringLiteral("soubor/koncepty"));
    SheetSession session(*m_sheet, *m_dialogsOwned, blocked, m_folder->path());
    QVERIFY(session.draftPath().isEmpty());
    // Nothing is said before the window is shown.
    QVERIFY(m_dialogsOwned->shown.isEmpty());
    session.shown();
    QCOMPARE(m_dialogsOwned->shown.size(), 1);
    QVERIFY2(m_dialogsOwned->shown.first().startsWith(
                 QStringLiteral("message: Rozpracovaný protokol nelze průběžně zálohovat: ")),
             qPrintable(m_dialogsOwned->shown.first()));
    QVERIFY(m_dialogsOwned->shown.first().contains(QStringLiteral("nelze vytvořit")));
    // Each later attempt fails alike, and says nothing more.
    for (int change = 0; change < 3; ++change) {
        m_sheet->grid().setText(4, SheetContent::FirstRow + change, QString::number(change));
        session.keepDraft();
    }
    QCOMPARE(m_dialogsOwned->shown.size(), 1);
    QVERIFY(session.hasUnsavedChanges());
}

// A folder standing where the draft file goes: no draft can take its place
// until it is gone. Each outage is told once, however many writes fail in
// it; one after a draft was written again is told again.
void TestSession::failureIsToldOncePerOutage() {
    auto session = startSession();
    session->shown();
    const QString place = session->draftPath();
    QVERIFY(!place.isEmpty());
    const auto change = [&](int n) {
        m_sheet->grid().setText(4, SheetContent::FirstRow + n % 20, QString::number(n));
        session->keepDraft();
    };
    const auto told = [&](int times) {
        return QTest::qWaitFor([&] { return m_dialogsOwned->shown.size() == times; }, 10000);
    };
    int n = 0;
    for (int outage = 1; outage <= 2; ++outage) {
        QVERIFY(QDir().mkpath(place + QStringLiteral("/v-ceste")));
        for (int attempt = 0; attempt < 3; ++attempt)
            change(++n);
        QVERIFY(told(outage));
        QTest::qWait(100);
        QCOMPARE(m_dialogsOwned->shown.size(), outage);
        const QString message = m_dialogsOwned->shown.last();
        QVERIFY2(message.startsWith(QStringLiteral(
                     "message: Rozpracovaný protokol nelze průběžně zálohovat: Soubor „")),
                 qPrintable(message));
        QVERIFY(QDir(place).removeRecursively());
        // The draft is written again, which says nothing.
        change(++n);
        QVERIFY(waitForFile(place, true));
        QVERIFY(QFileInfo(place).isFile());
        QTest::qWait(100);
        QCOMPARE(m_dialogsOwned->shown.size(), outage);
        QVERIFY(QFile::remove(place));
    }
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
