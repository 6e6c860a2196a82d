// SPDX-License-Identifier: GPL-3.0-or-later
// The draft that keeps what was typed when the window ends without
// closing: written as the sheet changes, offered at the next start in its
// folder, passed over when damaged, and announced when it cannot be kept.
#include "common/posix.h"
#include "common/tempfolder.h"
#include "unsavedtest.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

class TestDraft : public UnsavedTest {
    Q_OBJECT
private Q_SLOTS:
    void draftFollowsTheChanges();
    void draftIsTheUsersAlone();
    void declinedDraftIsDiscarded();
    void offerSaysWhenTheSheetWasTyped();
    void damagedDraftIsPassedOver_data();
    void damagedDraftIsPassedOver();
    void draftIsOfferedOnlyInItsFolder();
    void secondWindowKeepsADraftOfItsOwn();
    void draftsOffAreAnnounced_data();
    void draftsOffAreAnnounced();
};

void TestDraft::draftFollowsTheChanges() {
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    const QString folder = fx->dir.path();
    typeIntoCell(form, 16, 5, QStringLiteral("oblačno; vítr"));
    QVERIFY(waitForDraft(folder));
    // The draft holds the sheet as typed.
    const Draft draft = parseDraft(readBytes(draftFileOf(folder)));
    QCOMPARE(draft.sheet.rows[5 - SheetContent::FirstRow][16], QStringLiteral("oblačno; vítr"));
    QCOMPARE(draft.sheet.header, form.sheet().header());
    QCOMPARE(QFileInfo(draft.folder).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    // Taking the change back takes the draft away too.
    typeIntoCell(form, 16, 5, QStringLiteral("x"), false);
    QVERIFY(control<StringGrid>(form, "StringGrid1")->isEditing());
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    QCOMPARE(fx->cell(16, 5), QString());
    QVERIFY(waitForDraft(folder, false));

    // A save takes it away at once.
    typeIntoField(control<QLineEdit>(form, "Edit3"), QStringLiteral("Ondřejov"));
    QVERIFY(waitForDraft(folder));
    fx->dialogs->answers = {true};
    control<QPushButton>(form, "Button1")->click();
    QVERIFY(QFile::exists(fx->path(SavedName)));
    QVERIFY(!QFile::exists(draftFileOf(folder)));
    QVERIFY(!form.hasUnsavedChanges());
}

void TestDraft::draftIsTheUsersAlone() {
    if (!posix::Available)
        QSKIP(posix::NoPermissionBits);
    // Under the usual umask, which leaves new files readable by all: the
    // draft of what is typed is the user's alone, the protocol saved from it
    // as open as the umask makes it.
    const posix::UmaskAs umask(022);
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    const QString folder = fx->dir.path();
    typeIntoField(control<QLineEdit>(form, "Edit3"), QStringLiteral("Ondřejov"));
    QVERIFY(waitForDraft(folder));
    QCOMPARE(posix::modeOf(draftDirectory()), QStringLiteral("700"));
    QCOMPARE(posix::modeOf(draftFileOf(folder)), QStringLiteral("600"));
    QCOMPARE(posix::modeOf(DraftPlace(draftDirectory(), folder).lockPath()), QStringLiteral("600"));

    fx->dialogs->answers = {true};
    control<QPushButton>(form, "Button1")->click();
    QVERIFY(QFile::exists(fx->path(SavedName)));
    QCOMPARE(posix::modeOf(fx->path(SavedName)), QStringLiteral("644"));
}

void TestDraft::declinedDraftIsDiscarded() {
    TEMP_FOLDER(folder);
    {
        FormFixture first;
        QVERIFY(first.startIn(folder.path()));
        typeIntoField(control<QLineEdit>(first.form, "Edit5"), QStringLiteral("3"));
        QVERIFY(waitForDraft(folder.path()));
        // Gone without closing, as in a crash.
    }
    FormFixture fx;
    fx.dialogs->answers = {false};
    QVERIFY(fx.startIn(folder.path()));
    QVERIFY2(offerFor(QStringLiteral("000"), QStringLiteral("1"), QStringLiteral("20183"))
                 .match(fx.dialogs->shown.value(0))
                 .hasMatch(),
             qPrintable(fx.dialogs->shown.join(u'\n')));
    QCOMPARE(control<QLineEdit>(fx.form, "Edit5")->text(), QStringLiteral("2018"));
    QVERIFY(!fx.form->hasUnsavedChanges());
    QVERIFY(!QFile::exists(draftFileOf(folder.path())));
}

// The time in the offer is the draft's, written while the sheet was typed;
// no protocol was saved then.
void TestDraft::offerSaysWhenTheSheetWasTyped() {
    TEMP_FOLDER(folder);
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationNumber] = QStringLiteral("034");
    header[ProtocolHeader::Month] = QStringLiteral("3");
    header[ProtocolHeader::Year] = QStringLiteral("2023");
    GridModel grid;
    fillStartTexts(grid);
    Draft draft;
    draft.folder = folder.path();
    draft.written = QDateTime(QDate(2026, 12, 16), QTime(13, 12, 40));
    draft.sheet = sheetContent(header, 31, grid);
    const QString file = draftFileOf(folder.path());
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(writeBytes(file, draftBytes(draft)));

    FormFixture fx;
    fx.dialogs->answers = {false};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("question: Byl nalezen neuložený protokol (stanice 034, "
                                        "3/2023, rozepsáno 16.12.2026 13:12). Obnovit?")});
}

void TestDraft::damagedDraftIsPassedOver_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut off") << QByteArray("{\"format\": \"protokol-neulozeny-list\", \"vers");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
}

void TestDraft::damagedDraftIsPassedOver() {
    QFETCH(QByteArray, bytes);
    TEMP_FOLDER(folder);
    const QString draft = draftFileOf(folder.path());
    QVERIFY(QDir().mkpath(QFileInfo(draft).path()));
    QVERIFY(writeBytes(draft, bytes));

    FormFixture fx;
    fx.dialogs->answers = {true};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown.size(), 1);
    QVERIFY2(fx.dialogs->shown.first().startsWith(
                 QStringLiteral("message: Neuložený protokol z minula nelze obnovit")),
             qPrintable(fx.dialogs->shown.first()));
    QCOMPARE(fx.dialogs->answers.size(), 1); // nothing was offered
    QVERIFY(!fx.form->hasUnsavedChanges());
    // Put aside, not deleted, and not shown again.
    QVERIFY(!QFile::exists(draft));
    QCOMPARE(readBytes(draft + QStringLiteral(".poskozeny")), bytes);
    delete fx.form;

    // A second damaged draft is put aside beside the first, which stays.
    QVERIFY(writeBytes(draft, "damaged again"));
    FormFixture again;
    QVERIFY(again.startIn(folder.path()));
    QCOMPARE(again.dialogs->shown.size(), 1);
    QVERIFY2(again.dialogs->shown.first().endsWith(
                 QStringLiteral("Byla odložena jako „%1“.")
                     .arg(QDir::toNativeSeparators(draft + QStringLiteral(".poskozeny-2")))),
             qPrintable(again.dialogs->shown.first()));
    QCOMPARE(readBytes(draft + QStringLiteral(".poskozeny")), bytes);
    QCOMPARE(readBytes(draft + QStringLiteral(".poskozeny-2")), QByteArray("damaged again"));
    delete again.form;

    FormFixture third;
    QVERIFY(third.startIn(folder.path()));
    QCOMPARE(third.dialogs->shown, QStringList());
}

void TestDraft::draftIsOfferedOnlyInItsFolder() {
    TEMP_FOLDER(typedIn);
    TEMP_FOLDER(other);
    {
        FormFixture first;
        QVERIFY(first.startIn(typedIn.path()));
        typeIntoCell(*first.form, 2, 4, QStringLiteral("15"));
        QVERIFY(waitForDraft(typedIn.path()));
    }
    {
        FormFixture elsewhere;
        QVERIFY(elsewhere.startIn(other.path()));
        QCOMPARE(elsewhere.dialogs->shown, QStringList());
        QCOMPARE(elsewhere.cell(2, 4), QString());
        QVERIFY(elsewhere.form->close());
    }
    // A draft file copied under another folder's name is not offered there,
    // and is left alone: the window there keeps its draft elsewhere.
    QVERIFY(QFile::copy(draftFileOf(typedIn.path()), draftFileOf(other.path())));
    const QByteArray copied = readBytes(draftFileOf(other.path()));
    {
        FormFixture elsewhere;
        QVERIFY(elsewhere.startIn(other.path()));
        QCOMPARE(elsewhere.dialogs->shown, QStringList());
        typeIntoCell(*elsewhere.form, 2, 5, QStringLiteral("3"));
        const QString own = DraftStore(draftDirectory(), other.path(), 2).path();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(own); }, 10000));
        QCOMPARE(readBytes(draftFileOf(other.path())), copied);
        elsewhere.dialogs->choices = {Dialogs::Choice::No};
        QVERIFY(elsewhere.form->close());
        QCOMPARE(readBytes(draftFileOf(other.path())), copied);
    }
    FormFixture home;
    home.dialogs->answers = {true};
    QVERIFY(home.startIn(typedIn.path()));
    QCOMPARE(home.dialogs->shown.size(), 1);
    QCOMPARE(home.cell(2, 4), QStringLiteral("15"));
}

void TestDraft::secondWindowKeepsADraftOfItsOwn() {
    TEMP_FOLDER(folder);
    FormFixture first;
    QVERIFY(first.startIn(folder.path()));
    typeIntoCell(*first.form, 16, 8, QStringLiteral("první okno"));
    QVERIFY(waitForDraft(folder.path()));

    // A second window in the same folder neither offers the first one's
    // draft nor overwrites or removes it, and keeps its own beside it.
    FormFixture second;
    QVERIFY(second.startIn(folder.path()));
    QCOMPARE(second.dialogs->shown, QStringList());
    typeIntoCell(*second.form, 16, 9, QStringLiteral("druhé okno"));
    const QString secondDraft = DraftStore(draftDirectory(), folder.path(), 2).path();
    QVERIFY(QTest::qWaitFor([&] { return readBytes(secondDraft).contains("druhé okno"); }, 10000));
    QVERIFY(!readBytes(draftFileOf(folder.path())).contains("druhé okno"));

    // Closed, it takes its own draft away and leaves the first one's.
    second.dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(second.form->close());
    QVERIFY(!QFile::exists(secondDraft));
    QTest::qWait(TForm1::DraftDelayMs + 200);
    QVERIFY(readBytes(draftFileOf(folder.path())).contains("první okno"));
}

void TestDraft::draftsOffAreAnnounced_data() {
    QTest::addColumn<QString>("disk");
    QTest::newRow("data folder cannot be made") << QStringLiteral("file in its place");
    QTest::newRow("disk full at start") << QStringLiteral("full");
    QTest::newRow("disk full later") << QStringLiteral("fills");
}

void TestDraft::draftsOffAreAnnounced() {
    QFETCH(QString, disk);
    const QString DraftsOff =
        QStringLiteral("message: Rozpracovaný protokol nelze průběžně zálohovat: ");
    // A small disk of its own for the data folder, to fill up.
    TEMP_FOLDER(smallDisk);
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            posix::unmountSmallDisk(smallDisk.path());
    });
    if (disk == QStringLiteral("file in its place")) {
        const QString file = m_dataHome->filePath(QStringLiteral("soubor"));
        QVERIFY(writeBytes(file, "x"));
        m_dataHomeVariable.reset();
        m_dataHomeVariable = std::make_unique<DataFolderAt>(file);
    } else {
        if (const std::optional<QString> why = posix::mountSmallDisk(smallDisk.path(), 256 * 1024))
            QSKIP(qPrintable(*why));
        mounted = true;
        m_dataHomeVariable.reset();
        m_dataHomeVariable = std::make_unique<DataFolderAt>(smallDisk.path());
        if (disk == QStringLiteral("full"))
            QVERIFY(fillDisk(smallDisk.path()));
    }
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    if (disk == QStringLiteral("fills")) {
        QCOMPARE(fx->dialogs->shown, QStringList());
        QVERIFY(fillDisk(smallDisk.path()));
    } else {
        // Said at start, before anything is typed, and with the reason.
        QCOMPARE(fx->dialogs->shown.size(), 1);
        QVERIFY2(fx->dialogs->shown.first().startsWith(DraftsOff),
                 qPrintable(fx->dialogs->shown.first()));
        QVERIFY2(fx->dialogs->shown.first().contains(disk == QStringLiteral("full")
                                                         ? QStringLiteral("nelze zapisovat: ")
                                                         : QStringLiteral("nelze vytvořit")),
                 qPrintable(fx->dialogs->shown.first()));
    }
    // Typing goes on, and it is said once, not at every change.
    typeIntoCell(form, 16, 4, QStringLiteral("mraky"));
    QTest::qWait(TForm1::DraftDelayMs + 300);
    typeIntoCell(form, 16, 5, QStringLiteral("vítr"));
    QTest::qWait(TForm1::DraftDelayMs + 300);
    QCOMPARE(fx->dialogs->shown.size(), 1);
    QVERIFY2(fx->dialogs->shown.first().startsWith(DraftsOff),
             qPrintable(fx->dialogs->shown.first()));
    if (mounted) {
        // Once there is room again, the draft is kept again.
        QVERIFY(unfillDisk(smallDisk.path()));
        typeIntoCell(form, 16, 6, QStringLiteral("jasno"));
        QVERIFY(
            QTest::qWaitFor([&] { return someDraftHolds({QByteArrayLiteral("jasno")}); }, 10000));
        QCOMPARE(fx->dialogs->shown.size(), 1);
        // Full again, after the drafts had recovered: a new outage, told
        // once more, and again only once however long it lasts.
        QVERIFY(fillDisk(smallDisk.path()));
        for (int row = 7; row <= 9; ++row) {
            typeIntoCell(form, 16, row, QStringLiteral("znovu plno %1").arg(row));
            QTest::qWait(TForm1::DraftDelayMs + 300);
        }
        QVERIFY(QTest::qWaitFor([&] { return fx->dialogs->shown.size() == 2; }, 10000));
        QTest::qWait(TForm1::DraftDelayMs + 300);
        QCOMPARE(fx->dialogs->shown.size(), 2);
        QVERIFY2(fx->dialogs->shown.last().startsWith(DraftsOff),
                 qPrintable(fx->dialogs->shown.last()));
        QVERIFY(!someDraftHolds({QByteArrayLiteral("znovu plno")}));
    }
    fx->dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(form.close());
}

QTEST_MAIN(TestDraft)
#include "tst_unsaved_draft.moc"
