// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a sheet with unsaved changes, and opening another protocol over
// them with "Oprava".
#include "common/posix.h"
#include "unsavedtest.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QString CloseQuestion = QStringLiteral("choice: Protokol není uložen. Uložit před zavřením?");

} // namespace

// Drives the real form through its controls: each test starts a form in a folder of its own, makes
// changes by typing or clicking, scripts the dialogs, then closes the window or presses "Oprava".
// What is checked is which dialogs appeared and in what order, which files exist, and whether the
// window and its unsaved state survived. The scripted answers must be set before the action, since
// the dialogs are answered while close() or click() is still running.
class TestUnsaved : public UnsavedTest {
    Q_OBJECT
private Q_SLOTS:
    void untouchedSheetClosesAtOnce_data();
    void untouchedSheetClosesAtOnce();
    void closeWithChangesAsks_data();
    void closeWithChangesAsks();
    void closeAnswerYesSaves();
    void closeAnswerYesDeclinedKeepsTheWindow_data();
    void closeAnswerYesDeclinedKeepsTheWindow();

    void opravaOverUnsavedChanges_data();
    void opravaOverUnsavedChanges();
};

// The value names what is done before closing; the empty one matches none of the branches and
// leaves the sheet as it started. In each case the sheet must end up equal to what it is compared
// with.
void TestUnsaved::untouchedSheetClosesAtOnce_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("fresh sheet") << QString();
    QTest::newRow("sums made") << QStringLiteral("sums");
    QTest::newRow("saved") << QStringLiteral("save");
    QTest::newRow("reopened") << QStringLiteral("reopen");
    QTest::newRow("changed back") << QStringLiteral("undo");
}

void TestUnsaved::untouchedSheetClosesAtOnce() {
    QFETCH(QString, before);
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    if (before == QStringLiteral("sums")) {
        // The sums rows are the program's: what stands there is no change.
        typeIntoCell(form, 5, GridModel::SumRow, QStringLiteral("99"));
        QCOMPARE(fx->cell(5, GridModel::SumRow), QStringLiteral("99"));
    } else if (before == QStringLiteral("save")) {
        typeIntoCell(form, 1, 3, QStringLiteral("8"));
        fx->dialogs->answers = {true};
        control<QPushButton>(form, "Button1")->click();
        QVERIFY(QFile::exists(fx->path(SavedName)));
    } else if (before == QStringLiteral("reopen")) {
        QVERIFY(writeBytes(fx->path(QStringLiteral("jiny.csv")),
                           readBytes(QStringLiteral(TEST_DATA "/protocols/201902_005.csv"))));
        typeIntoCell(form, 1, 3, QStringLiteral("8"));
        // What was typed is let go when the other protocol comes.
        fx->dialogs->choices = {Dialogs::Choice::No};
        fx->dialogs->files = {fx->path(QStringLiteral("jiny.csv"))};
        control<QPushButton>(form, "Oprava")->click();
        QCOMPARE(form.sheet().header()[ProtocolHeader::StationNumber], QStringLiteral("005"));
    } else if (before == QStringLiteral("undo")) {
        typeIntoField(control<QLineEdit>(form, "Edit3"), QStringLiteral("x"));
        QTest::keyClick(control<QLineEdit>(form, "Edit3"), Qt::Key_Backspace);
        QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QString());
    }
    fx->dialogs->shown.clear();
    QVERIFY(!form.hasUnsavedChanges());
    QVERIFY(form.close());
    QTRY_VERIFY(fx->form.isNull());
    QCOMPARE(fx->dialogs->shown, QStringList());
}

void TestUnsaved::closeWithChangesAsks_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    const int no = int(Dialogs::Choice::No);
    const int cancel = int(Dialogs::Choice::Cancel);
    QTest::newRow("header, Ne") << QStringLiteral("header") << no << true;
    QTest::newRow("header, Zrušit") << QStringLiteral("header") << cancel << false;
    QTest::newRow("cell, Ne") << QStringLiteral("cell") << no << true;
    QTest::newRow("cell, Zrušit") << QStringLiteral("cell") << cancel << false;
    QTest::newRow("cell still in its editor, Zrušit")
        << QStringLiteral("editor") << cancel << false;
    QTest::newRow("month chosen, Ne") << QStringLiteral("month") << no << true;
}

void TestUnsaved::closeWithChangesAsks() {
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    if (change == QStringLiteral("header")) {
        typeIntoField(control<QLineEdit>(form, "Edit3"), QStringLiteral("Ondřejov"));
    } else if (change == QStringLiteral("cell")) {
        typeIntoCell(form, 16, 10, QStringLiteral("mraky"));
    } else if (change == QStringLiteral("editor")) {
        // The last argument leaves the editor open, so the text is not yet in the cell when the
        // window is asked to close.
        typeIntoCell(form, 4, 10, QStringLiteral("7"), false);
        QVERIFY(control<StringGrid>(form, "StringGrid1")->isEditing());
    } else {
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user, so the signal is sent by hand. The month chosen has no 31st, and the day
        // number in grid row 32 goes blank.
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(3);
        Q_EMIT control<QComboBox>(form, "ComboBox1")->activated(3);
        QCOMPARE(fx->cell(0, 32), QString());
    }
    const QStringList before = QDir(fx->dir.path()).entryList(QDir::Files);
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice(answer)};

    // close() gives false when the window refuses the close event, which is how "Zrušit" shows
    // here.
    QCOMPARE(form.close(), closes);
    QCOMPARE(fx->dialogs->shown, QStringList{CloseQuestion});
    // Neither answer writes a protocol.
    QCOMPARE(QDir(fx->dir.path()).entryList(QDir::Files), before);
    if (closes) {
        QTRY_VERIFY(fx->form.isNull());
        return;
    }
    QVERIFY(form.isVisible());
    QVERIFY(form.hasUnsavedChanges());
    // Although the close was called off, the text from the open editor has reached the cell. It
    // had to, for the change to be noticed at all.
    if (change == QStringLiteral("editor"))
        QCOMPARE(fx->cell(4, 10), QStringLiteral("7"));
    // Asked again on the next close.
    fx->dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(form.close());
    // The list was not cleared in between, so it holds the same question twice: calling off the
    // first close did not settle it for good.
    QCOMPARE(fx->dialogs->shown, QStringList(2, CloseQuestion));
}

void TestUnsaved::closeAnswerYesSaves() {
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    typeIntoCell(form, 1, 3, QStringLiteral("8"));
    typeIntoCell(form, 3, 3, QStringLiteral("5"));
    // Makes sure a draft exists, so that its absence at the end means it was removed and not that
    // it was never written.
    QVERIFY(waitForDraft(fx->dir.path()));
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice::Yes};
    fx->dialogs->answers = {true};

    QVERIFY(form.close());
    // The order matters: "Ano" leads into the ordinary save, which still asks its own question and
    // needs its own answer.
    QCOMPARE(fx->dialogs->shown, (QStringList{CloseQuestion, SaveQuestion}));
    QTRY_VERIFY(fx->form.isNull());
    // The file "Uložit" writes, with the sums it makes.
    const QList<QByteArray> lines = readBytes(fx->path(SavedName)).split('\n');
    // Guards the indexing below; a file that is too short fails here instead of reading past the
    // list.
    QVERIFY(lines.size() > 36);
    QVERIFY(lines[3].startsWith("2;8;;5;"));
    QVERIFY(lines[34].startsWith("Suma;;;5;"));
    QVERIFY(!QFile::exists(draftFileOf(fx->dir.path())));
}

// The answers follow the order of the questions: first whether to save, then whether to overwrite.
// That is why {true, false} needs the file to exist. In the last row the save stops with an error,
// so no answer is scripted.
void TestUnsaved::closeAnswerYesDeclinedKeepsTheWindow_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("failure");
    QTest::newRow("save declined") << false << QList<bool>{false} << QString();
    QTest::newRow("overwrite declined") << true << QList<bool>{true, false} << QString();
    QTest::newRow("cell is no number") << false << QList<bool>{} << QStringLiteral("x");
}

void TestUnsaved::closeAnswerYesDeclinedKeepsTheWindow() {
    QFETCH(bool, fileExists);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, failure);
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    const QByteArray earlier = "an earlier month";
    if (fileExists)
        QVERIFY(writeBytes(fx->path(SavedName), earlier));
    typeIntoCell(form, 1, 3, QStringLiteral("8"));
    if (!failure.isEmpty()) {
        // A cell the summation cannot read stops the save with its error box.
        fx->cells().setText(3, 3, failure);
    }
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice::Yes};
    fx->dialogs->answers = answers;

    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(fx->dialogs->shown.first(), CloseQuestion);
    // The close question plus one dialog per answer: 1 + 1 when saving is declined, 1 + 2 when
    // overwriting is. The error case shows no fixed number, so only its last dialog is checked.
    if (failure.isEmpty())
        QCOMPARE(fx->dialogs->shown.size(), 1 + answers.size());
    else
        QVERIFY(fx->dialogs->shown.last().startsWith(QStringLiteral("error: ")));
    // A declined overwrite must leave the old file byte for byte as it was. Without an old file
    // both sides are empty, and the next check tells whether one was made.
    QCOMPARE(fileExists ? readBytes(fx->path(SavedName)) : QByteArray(),
             fileExists ? earlier : QByteArray());
    QCOMPARE(QFile::exists(fx->path(SavedName)), fileExists);
    // A save that was not completed must not mark the sheet as saved, or the next close would drop
    // the typing without asking.
    QVERIFY(form.hasUnsavedChanges());
}

// The rows cover each answer and then each way reopening can fail after "Ne". Having agreed to let
// the changes go is not enough: until another protocol has really been read, the typed sheet has
// to stay.
void TestUnsaved::opravaOverUnsavedChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<bool>>("saveAnswers");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("reopened");
    const int yes = int(Dialogs::Choice::Yes);
    const int no = int(Dialogs::Choice::No);
    const int cancel = int(Dialogs::Choice::Cancel);
    QTest::newRow("Ano") << yes << QList<bool>{true} << QStringLiteral("jiny.csv") << true << true;
    QTest::newRow("Ano, save declined")
        << yes << QList<bool>{false} << QStringLiteral("jiny.csv") << false << false;
    QTest::newRow("Ne") << no << QList<bool>{} << QStringLiteral("jiny.csv") << false << true;
    QTest::newRow("Zrušit") << cancel << QList<bool>{} << QStringLiteral("jiny.csv") << false
                            << false;
    QTest::newRow("Ne, dialog cancelled") << no << QList<bool>{} << QString() << false << false;
    QTest::newRow("Ne, no such file")
        << no << QList<bool>{} << QStringLiteral("neni.csv") << false << false;
    QTest::newRow("Ne, no protocol")
        << no << QList<bool>{} << QStringLiteral("vypis.csv") << false << false;
}

void TestUnsaved::opravaOverUnsavedChanges() {
    QFETCH(int, answer);
    QFETCH(QList<bool>, saveAnswers);
    QFETCH(QString, chosen);
    QFETCH(bool, saved);
    QFETCH(bool, reopened);
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    const QString folder = fx->dir.path();
    QVERIFY(writeBytes(fx->path(QStringLiteral("jiny.csv")),
                       readBytes(QStringLiteral(TEST_DATA "/protocols/201902_005.csv"))));
    QVERIFY(writeBytes(fx->path(QStringLiteral("vypis.csv")), "Datum;Částka;Účet\r\n1.1.;5;x\r\n"));
    typeIntoCell(form, 1, 3, QStringLiteral("8"));
    typeIntoCell(form, 16, 4, QStringLiteral("oblačno"), false);
    QVERIFY(waitForDraft(folder));
    QVERIFY(
        QTest::qWaitFor([&] { return readBytes(draftFileOf(folder)).contains("oblačno"); }, 10000));
    const SheetContent typed = parseDraft(readBytes(draftFileOf(folder))).sheet;
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice(answer)};
    fx->dialogs->answers = saveAnswers;
    if (!chosen.isEmpty())
        fx->dialogs->files = {fx->path(chosen)};

    control<QPushButton>(form, "Oprava")->click();
    QCOMPARE(fx->dialogs->shown.value(0), ReopenQuestion);
    // The file dialog comes only after the question is settled.
    const bool dialogShown =
        answer != int(Dialogs::Choice::Cancel) && (answer != int(Dialogs::Choice::Yes) || saved);
    QCOMPARE(fx->dialogs->shown.filter(QStringLiteral("open: ")).size(), dialogShown ? 1 : 0);
    QCOMPARE(QFile::exists(fx->path(SavedName)), saved);
    if (saved)
        QVERIFY(readBytes(fx->path(SavedName)).contains("obla\xe8no")); // Windows-1250
    if (reopened) {
        QCOMPARE(form.sheet().header()[ProtocolHeader::StationNumber], QStringLiteral("005"));
        QVERIFY(!form.hasUnsavedChanges());
        // The draft goes once the other protocol is on the sheet.
        QVERIFY(!QFile::exists(draftFileOf(folder)));
        return;
    }
    // The unsaved sheet and its draft stay as they were.
    QCOMPARE(form.sheet().header()[ProtocolHeader::StationNumber], QStringLiteral("000"));
    QCOMPARE(fx->cell(1, 3), QStringLiteral("8"));
    QCOMPARE(fx->cell(16, 4), QStringLiteral("oblačno"));
    QVERIFY(form.hasUnsavedChanges());
    QTest::qWait(TForm1::DraftDelayMs + 200);
    QVERIFY(QFile::exists(draftFileOf(folder)));
    QVERIFY(parseDraft(readBytes(draftFileOf(folder))).sheet == typed);
}

// Unlike the two guiless tests, this one shows real widgets, which need the application object
// that QTEST_MAIN creates.
QTEST_MAIN(TestUnsaved)
#include "tst_unsaved.moc"
