// Closing a sheet with unsaved changes, and the draft that keeps what was
// typed when the window ends without closing.
#include "common/files.h"
#include "common/formfixture.h"
#include "common/typing.h"
#include "storage/draft.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const QString CloseQuestion = QStringLiteral("choice: Protokol není uložen. Uložit před zavřením?");
const QString SavedName = QStringLiteral("201801_000.csv");
// The offer at start: the station number, the month and the year of the
// draft's header, and when the draft was written.
const QRegularExpression OfferPattern(
    QStringLiteral("^question: Byl nalezen neuložený protokol \\(stanice %1, %2/%3, uložen "
                   "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Obnovit\\?$"));

QRegularExpression offerFor(const QString &station, const QString &month, const QString &year) {
    return QRegularExpression(OfferPattern.pattern().arg(station, month, year));
}

void typeIntoCell(TForm1 &form, int column, int row, const QString &text, bool commit = true) {
    form.StringGrid1->setFocus();
    form.StringGrid1->setCurrentCell(column, row);
    type(text);
    if (commit)
        key(Qt::Key_Return);
}

void typeIntoField(QLineEdit *field, const QString &text) {
    field->setFocus();
    type(text);
}

QString draftFileOf(const QString &folder) {
    return DraftStore(draftDirectory(), folder).path();
}

// The child process: a form in the folder, an observation typed into a
// cell whose editor is still open and a station address; once the draft
// holds both it says "ready" and goes on until it is killed.
int keepTyping(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    auto *form = new TForm1(std::make_shared<ScriptedDialogs>());
    form->showAndStart();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        return 1;
    typeIntoField(form->Edit3, QStringLiteral("Ondřejov"));
    typeIntoCell(*form, 3, 6, QStringLiteral("42"), false);
    const QString draft = draftFileOf(QDir::currentPath());
    auto *poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, form, [draft] {
        const QByteArray bytes = readBytes(draft);
        if (bytes.contains("\"42\"") && bytes.contains("Ond\xc5\x99"
                                                       "ejov")) {
            std::puts("ready");
            std::fflush(stdout);
        }
    });
    poll->start(50);
    return QApplication::exec();
}

} // namespace

class TestUnsaved : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void untouchedSheetClosesAtOnce_data();
    void untouchedSheetClosesAtOnce();
    void closeWithChangesAsks_data();
    void closeWithChangesAsks();
    void closeAnswerYesSaves();
    void closeAnswerYesDeclinedKeepsTheWindow_data();
    void closeAnswerYesDeclinedKeepsTheWindow();

    void draftFollowsTheChanges();
    void draftAfterAKilledProcess();
    void declinedDraftIsDiscarded();
    void damagedDraftIsPassedOver_data();
    void damagedDraftIsPassedOver();
    void draftIsOfferedOnlyInItsFolder();
    void secondWindowLeavesTheDraftAlone();

private:
    // Starts a fixture's form in its own folder.
    std::unique_ptr<FormFixture> startForm(const QList<bool> &answers = {});
    // Waits until the draft of the folder exists (or no longer does).
    bool waitForDraft(const QString &folder, bool present = true);

    std::unique_ptr<QTemporaryDir> m_dataHome;
    QByteArray m_oldDataHome;
};

void TestUnsaved::initTestCase() {
    // The drafts live under the program's name, whichever process wrote them.
    QApplication::setApplicationName(QStringLiteral("Protokol"));
}

void TestUnsaved::init() {
    // Every test keeps its drafts in a data folder of its own.
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
}

void TestUnsaved::cleanup() {
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    m_dataHome.reset();
}

std::unique_ptr<FormFixture> TestUnsaved::startForm(const QList<bool> &answers) {
    auto fx = std::make_unique<FormFixture>();
    fx->dialogs->answers = answers;
    if (!fx->start())
        return nullptr;
    return fx;
}

bool TestUnsaved::waitForDraft(const QString &folder, bool present) {
    const QString path = draftFileOf(folder);
    return QTest::qWaitFor([&] { return QFile::exists(path) == present; }, 10000);
}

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
        form.Button1->click();
        QVERIFY(QFile::exists(fx->path(SavedName)));
    } else if (before == QStringLiteral("reopen")) {
        QVERIFY(writeBytes(fx->path(QStringLiteral("jiny.csv")),
                           readBytes(QStringLiteral(TEST_DATA "/protocols/201902_005.csv"))));
        typeIntoCell(form, 1, 3, QStringLiteral("8"));
        fx->dialogs->files = {fx->path(QStringLiteral("jiny.csv"))};
        form.Oprava->click();
        QCOMPARE(form.header()[ProtocolHeader::StationNumber], QStringLiteral("005"));
    } else if (before == QStringLiteral("undo")) {
        typeIntoField(form.Edit3, QStringLiteral("x"));
        QTest::keyClick(form.Edit3, Qt::Key_Backspace);
        QCOMPARE(form.Edit3->text(), QString());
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
        typeIntoField(form.Edit3, QStringLiteral("Ondřejov"));
    } else if (change == QStringLiteral("cell")) {
        typeIntoCell(form, 16, 10, QStringLiteral("mraky"));
    } else if (change == QStringLiteral("editor")) {
        typeIntoCell(form, 4, 10, QStringLiteral("7"), false);
        QVERIFY(form.StringGrid1->isEditing());
    } else {
        form.ComboBox1->setCurrentIndex(3);
        Q_EMIT form.ComboBox1->activated(3);
        QCOMPARE(fx->cell(0, 32), QString());
    }
    const QStringList before = QDir(fx->dir.path()).entryList(QDir::Files);
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice(answer)};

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
    if (change == QStringLiteral("editor"))
        QCOMPARE(fx->cell(4, 10), QStringLiteral("7"));
    // Asked again on the next close.
    fx->dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(form.close());
    QCOMPARE(fx->dialogs->shown, QStringList(2, CloseQuestion));
}

void TestUnsaved::closeAnswerYesSaves() {
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    typeIntoCell(form, 1, 3, QStringLiteral("8"));
    typeIntoCell(form, 3, 3, QStringLiteral("5"));
    QVERIFY(waitForDraft(fx->dir.path()));
    fx->dialogs->shown.clear();
    fx->dialogs->choices = {Dialogs::Choice::Yes};
    fx->dialogs->answers = {true};

    QVERIFY(form.close());
    QCOMPARE(fx->dialogs->shown, (QStringList{CloseQuestion, SaveQuestion}));
    QTRY_VERIFY(fx->form.isNull());
    // The file "Uložit" writes, with the sums it makes.
    const QList<QByteArray> lines = readBytes(fx->path(SavedName)).split('\n');
    QVERIFY(lines.size() > 36);
    QVERIFY(lines[3].startsWith("2;8;;5;"));
    QVERIFY(lines[34].startsWith("Suma;;;5;"));
    QVERIFY(!QFile::exists(draftFileOf(fx->dir.path())));
}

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
    if (failure.isEmpty())
        QCOMPARE(fx->dialogs->shown.size(), 1 + answers.size());
    else
        QVERIFY(fx->dialogs->shown.last().startsWith(QStringLiteral("error: ")));
    QCOMPARE(fileExists ? readBytes(fx->path(SavedName)) : QByteArray(),
             fileExists ? earlier : QByteArray());
    QCOMPARE(QFile::exists(fx->path(SavedName)), fileExists);
    QVERIFY(form.hasUnsavedChanges());
}

void TestUnsaved::draftFollowsTheChanges() {
    auto fx = startForm();
    QVERIFY(fx);
    TForm1 &form = *fx->form;
    const QString folder = fx->dir.path();
    typeIntoCell(form, 16, 5, QStringLiteral("oblačno; vítr"));
    QVERIFY(waitForDraft(folder));
    // The draft holds the sheet as typed.
    const Draft draft = parseDraft(readBytes(draftFileOf(folder)));
    QCOMPARE(draft.sheet.rows[5 - SheetContent::FirstRow][16], QStringLiteral("oblačno; vítr"));
    QCOMPARE(draft.sheet.header, form.header());
    QCOMPARE(QFileInfo(draft.folder).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    // Taking the change back takes the draft away too.
    typeIntoCell(form, 16, 5, QStringLiteral("x"), false);
    QVERIFY(form.StringGrid1->isEditing());
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    QCOMPARE(fx->cell(16, 5), QString());
    QVERIFY(waitForDraft(folder, false));

    // A save takes it away at once.
    typeIntoField(form.Edit3, QStringLiteral("Ondřejov"));
    QVERIFY(waitForDraft(folder));
    fx->dialogs->answers = {true};
    form.Button1->click();
    QVERIFY(QFile::exists(fx->path(SavedName)));
    QVERIFY(!QFile::exists(draftFileOf(folder)));
    QVERIFY(!form.hasUnsavedChanges());
}

void TestUnsaved::draftAfterAKilledProcess() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--keep-typing"), folder.path()});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QVERIFY(QTest::qWaitFor(
        [&] {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
            return said.contains("ready") || child.state() == QProcess::NotRunning;
        },
        30000));
    QVERIFY2(said.contains("ready"), said.constData());
    child.kill(); // SIGKILL: no close, no destructor
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    FormFixture fx;
    fx.dialogs->answers = {true};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown.size(), 1);
    QVERIFY2(offerFor(QStringLiteral("000"), QStringLiteral("1"), QStringLiteral("2018"))
                 .match(fx.dialogs->shown.first())
                 .hasMatch(),
             qPrintable(fx.dialogs->shown.first()));
    TForm1 &form = *fx.form;
    QCOMPARE(form.Edit3->text(), QStringLiteral("Ondřejov"));
    QCOMPARE(fx.cell(3, 6), QStringLiteral("42"));
    // Back as unsaved: closing asks, and the draft stays until then.
    QVERIFY(form.hasUnsavedChanges());
    QVERIFY(QFile::exists(draftFileOf(folder.path())));
    fx.dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(form.close());
    QVERIFY(!QFile::exists(draftFileOf(folder.path())));
}

void TestUnsaved::declinedDraftIsDiscarded() {
    QTemporaryDir folder;
    {
        FormFixture first;
        QVERIFY(first.startIn(folder.path()));
        typeIntoField(first.form->Edit5, QStringLiteral("3"));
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
    QCOMPARE(fx.form->Edit5->text(), QStringLiteral("2018"));
    QVERIFY(!fx.form->hasUnsavedChanges());
    QVERIFY(!QFile::exists(draftFileOf(folder.path())));
}

void TestUnsaved::damagedDraftIsPassedOver_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut off") << QByteArray("{\"format\": \"protokol-neulozeny-list\", \"vers");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
}

void TestUnsaved::damagedDraftIsPassedOver() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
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

    FormFixture again;
    QVERIFY(again.startIn(folder.path()));
    QCOMPARE(again.dialogs->shown, QStringList());
}

void TestUnsaved::draftIsOfferedOnlyInItsFolder() {
    QTemporaryDir typedIn;
    QTemporaryDir other;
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
    // A draft file copied under another folder's name is not offered there.
    QVERIFY(QFile::copy(draftFileOf(typedIn.path()), draftFileOf(other.path())));
    {
        FormFixture elsewhere;
        QVERIFY(elsewhere.startIn(other.path()));
        QCOMPARE(elsewhere.dialogs->shown, QStringList());
    }
    FormFixture home;
    home.dialogs->answers = {true};
    QVERIFY(home.startIn(typedIn.path()));
    QCOMPARE(home.dialogs->shown.size(), 1);
    QCOMPARE(home.cell(2, 4), QStringLiteral("15"));
}

void TestUnsaved::secondWindowLeavesTheDraftAlone() {
    QTemporaryDir folder;
    FormFixture first;
    QVERIFY(first.startIn(folder.path()));
    typeIntoCell(*first.form, 16, 8, QStringLiteral("první okno"));
    QVERIFY(waitForDraft(folder.path()));

    // A second window in the same folder neither offers the first one's
    // draft nor overwrites or removes it.
    FormFixture second;
    QVERIFY(second.startIn(folder.path()));
    QCOMPARE(second.dialogs->shown, QStringList());
    second.dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(second.form->close());
    QTest::qWait(TForm1::DraftDelayMs + 200);
    QVERIFY(readBytes(draftFileOf(folder.path())).contains("první okno"));
}

int main(int argc, char *argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "--keep-typing") == 0)
        return keepTyping(argc, argv);
    QApplication app(argc, argv);
    TestUnsaved test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved.moc"
