// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a sheet with unsaved changes, and the draft that keeps what was
// typed when the window ends without closing.
#include "common/environment.h"
#include "common/files.h"
#include "common/formfixture.h"
#include "common/posix.h"
#include "common/typing.h"
#include "storage/draft.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString CloseQuestion = QStringLiteral("choice: Protokol není uložen. Uložit před zavřením?");
const QString SavedName = QStringLiteral("201801_000.csv");
// The offer at start: the station number, the month and the year of the
// draft's header, and when the draft was written.
const QRegularExpression OfferPattern(
    QStringLiteral("^question: Byl nalezen neuložený protokol \\(stanice %1, %2/%3, rozepsáno "
                   "\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\)\\. Obnovit\\?$"));

QRegularExpression offerFor(const QString &station, const QString &month, const QString &year) {
    return QRegularExpression(OfferPattern.pattern().arg(station, month, year));
}

void typeIntoCell(TForm1 &form, int column, int row, const QString &text, bool commit = true) {
    control<StringGrid>(form, "StringGrid1")->setFocus();
    control<StringGrid>(form, "StringGrid1")->setCurrentCell(column, row);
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

// Whether any draft in the user's data folder holds all the texts.
bool someDraftHolds(const QList<QByteArray> &texts) {
    const QDir drafts(draftDirectory());
    for (const QString &name : drafts.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QByteArray bytes = readBytes(drafts.filePath(name));
        if (std::all_of(texts.begin(), texts.end(),
                        [&](const QByteArray &text) { return bytes.contains(text); }))
            return true;
    }
    return false;
}

// A form of a child process in the folder, shown and active.
TForm1 *childForm(const char *folder) {
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    QDir::setCurrent(QString::fromLocal8Bit(folder));
    auto *form = new TForm1(std::make_shared<ScriptedDialogs>());
    form->showAndStart();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form) ? form : nullptr;
}

// The child process: a form in the folder, an observation typed into a
// cell whose editor is still open and a station address; once a draft
// holds both it says "ready" and goes on until it is killed.
int keepTyping(int argc, char *argv[]) {
    QApplication app(argc, argv);
    TForm1 *form = childForm(argv[2]);
    if (!form)
        return 1;
    const QString address = QString::fromUtf8(argv[3]);
    typeIntoField(control<QLineEdit>(form, "Edit3"), address);
    typeIntoCell(*form, 3, 6, QStringLiteral("42"), false);
    auto *poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, form, [address] {
        if (someDraftHolds({QByteArrayLiteral("\"42\""), address.toUtf8()})) {
            std::puts("ready");
            std::fflush(stdout);
        }
    });
    poll->start(50);
    return QApplication::exec();
}

// What the steady typist has typed after its key number n: ten letters in
// the remark of each day, from the first day on.
constexpr int LettersPerRemark = 10;
QString steadyRemark(int n) {
    return QStringLiteral("abcdefghij").left(n % LettersPerRemark + 1);
}
int steadyRow(int n) {
    return 2 + n / LettersPerRemark;
}

// The child process: types one letter every 80 ms, without ever pausing,
// into the remarks, leaving each remark with Return after its tenth letter;
// says "key N" once key N is typed.
int typeSteadily(int argc, char *argv[]) {
    QApplication app(argc, argv);
    TForm1 *form = childForm(argv[2]);
    if (!form)
        return 1;
    auto *keys = new QTimer(form);
    int n = 0;
    QObject::connect(keys, &QTimer::timeout, form, [form, &n] {
        if (steadyRow(n) > GridModel::LastDayRow)
            return;
        if (n % LettersPerRemark == 0) {
            control<StringGrid>(form, "StringGrid1")->setFocus();
            control<StringGrid>(form, "StringGrid1")
                ->setCurrentCell(GridModel::RemarkColumn, steadyRow(n));
        }
        type(steadyRemark(n).right(1));
        if (n % LettersPerRemark == LettersPerRemark - 1)
            key(Qt::Key_Return);
        std::printf("key %d\n", n);
        std::fflush(stdout);
        ++n;
    });
    keys->start(80);
    return QApplication::exec();
}

// Starts this test program as a child that types; it is killed by the test.
class TypingChild {
public:
    TypingChild(const QString &mode, const QStringList &arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), QStringList{mode} + arguments);
    }
    ~TypingChild() {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Reads what the child said until the condition holds on it.
    bool waitUntil(const std::function<bool(const QByteArray &line)> &condition) {
        return QTest::qWaitFor(
            [&] {
                m_process.waitForReadyRead(20);
                while (m_process.canReadLine()) {
                    const QByteArray line = m_process.readLine().trimmed();
                    if (condition(line))
                        return true;
                }
                return m_process.state() == QProcess::NotRunning;
            },
            30000);
    }
    // Until a keep-typing child says its draft holds what it typed.
    bool waitUntilReady() {
        return waitUntil([](const QByteArray &line) { return line == "ready"; });
    }
    // SIGKILL: no close, no destructor, no last write.
    bool kill() {
        m_process.kill();
        return m_process.waitForFinished() && m_process.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess m_process;
};

// The other protocol windows than the form, as the start-up opened them.
QList<TForm1 *> otherWindows(const TForm1 *form) {
    QList<TForm1 *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TForm1 *>(widget); window && window != form)
            windows << window;
    return windows;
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
    void offerSaysWhenTheSheetWasTyped();
    void damagedDraftIsPassedOver_data();
    void damagedDraftIsPassedOver();
    void draftIsOfferedOnlyInItsFolder();
    void secondWindowKeepsADraftOfItsOwn();
    void steadyTypingReachesTheDraft();
    void twoKilledWindowsBothOffered();
    void draftsOffAreAnnounced_data();
    void draftsOffAreAnnounced();
    void opravaOverUnsavedChanges_data();
    void opravaOverUnsavedChanges();

private:
    // Starts a fixture's form in its own folder.
    std::unique_ptr<FormFixture> startForm(const QList<bool> &answers = {});
    // Waits until the draft of the folder exists (or no longer does).
    bool waitForDraft(const QString &folder, bool present = true);

    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<ScopedEnvironment> m_dataHomeVariable;
};

void TestUnsaved::initTestCase() {
    // The drafts live under the program's name, whichever process wrote them.
    QApplication::setApplicationName(QStringLiteral("Protokol"));
}

void TestUnsaved::init() {
    // Every test keeps its drafts in a data folder of its own.
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    m_dataHomeVariable =
        std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
}

void TestUnsaved::cleanup() {
    m_dataHomeVariable.reset();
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
        QCOMPARE(form.header()[ProtocolHeader::StationNumber], QStringLiteral("005"));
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
        typeIntoCell(form, 4, 10, QStringLiteral("7"), false);
        QVERIFY(control<StringGrid>(form, "StringGrid1")->isEditing());
    } else {
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(3);
        Q_EMIT control<QComboBox>(form, "ComboBox1")->activated(3);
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

void TestUnsaved::draftAfterAKilledProcess() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        TypingChild child(QStringLiteral("--keep-typing"),
                          {folder.path(), QStringLiteral("Ondřejov")});
        QVERIFY(child.waitUntilReady());
        QVERIFY(child.kill());
    }

    FormFixture fx;
    fx.dialogs->answers = {true};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown.size(), 1);
    QVERIFY2(offerFor(QStringLiteral("000"), QStringLiteral("1"), QStringLiteral("2018"))
                 .match(fx.dialogs->shown.first())
                 .hasMatch(),
             qPrintable(fx.dialogs->shown.first()));
    TForm1 &form = *fx.form;
    QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral("Ondřejov"));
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
void TestUnsaved::offerSaysWhenTheSheetWasTyped() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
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

void TestUnsaved::secondWindowKeepsADraftOfItsOwn() {
    QTemporaryDir folder;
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

void TestUnsaved::steadyTypingReachesTheDraft() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // When each key was typed, by the test's clock.
    QList<qint64> typedAt;
    QElapsedTimer clock;
    clock.start();
    qint64 killedAt = 0;
    {
        TypingChild child(QStringLiteral("--type-steadily"), {folder.path()});
        // About five seconds of typing with no pause anywhere near the
        // length of a debounce.
        QVERIFY(child.waitUntil([&](const QByteArray &line) {
            if (line.startsWith("key "))
                typedAt << clock.elapsed();
            return typedAt.size() >= 60;
        }));
        QCOMPARE(typedAt.size(), 60);
        killedAt = clock.elapsed();
        QVERIFY(child.kill());
    }
    // Every key typed more than two seconds before the kill comes back.
    int mustHave = -1;
    while (mustHave + 1 < typedAt.size() && typedAt[mustHave + 1] <= killedAt - 2000)
        ++mustHave;
    QVERIFY2(mustHave >= 30, "the typing was too slow to tell anything");

    FormFixture fx;
    fx.dialogs->answers = {true};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown.size(), 1);
    for (int n = LettersPerRemark - 1; n < mustHave; n += LettersPerRemark)
        QCOMPARE(fx.cell(GridModel::RemarkColumn, steadyRow(n)), steadyRemark(n));
    const QString last = fx.cell(GridModel::RemarkColumn, steadyRow(mustHave));
    QVERIFY2(last.startsWith(steadyRemark(mustHave)),
             qPrintable(QStringLiteral("key %1 typed, remark „%2“").arg(mustHave).arg(last)));
}

void TestUnsaved::twoKilledWindowsBothOffered() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        TypingChild first(QStringLiteral("--keep-typing"),
                          {folder.path(), QStringLiteral("Ondřejov")});
        QVERIFY(first.waitUntilReady());
        TypingChild second(QStringLiteral("--keep-typing"),
                           {folder.path(), QStringLiteral("Ďáblice")});
        QVERIFY(second.waitUntilReady());
        QVERIFY(first.kill());
        QVERIFY(second.kill());
    }
    FormFixture fx;
    fx.dialogs->answers = {true, true};
    QVERIFY(fx.startIn(folder.path()));
    QCOMPARE(fx.dialogs->shown.size(), 2);
    QVERIFY2(offerFor(QStringLiteral("000"), QStringLiteral("1"), QStringLiteral("2018"))
                 .match(fx.dialogs->shown[0])
                 .hasMatch(),
             qPrintable(fx.dialogs->shown[0]));
    QVERIFY2(
        fx.dialogs->shown[1].startsWith(QStringLiteral(
            "question: Byl nalezen další neuložený protokol (stanice 000, 1/2018, rozepsáno ")) &&
            fx.dialogs->shown[1].endsWith(QStringLiteral("). Obnovit ho v novém okně?")),
        qPrintable(fx.dialogs->shown[1]));

    // The first comes back here, the second in a window of its own.
    const QList<TForm1 *> others = otherWindows(fx.form);
    QCOMPARE(others.size(), 1);
    std::unique_ptr<TForm1> other(others.first());
    QVERIFY(other->isVisible());
    // It stands beside the first, not exactly over it.
    QCOMPARE(other->pos().y(), fx.form->pos().y());
    QVERIFY(other->pos().x() > fx.form->pos().x());
    QCOMPARE(QSet<QString>({control<QLineEdit>(fx.form, "Edit3")->text(),
                            control<QLineEdit>(other.get(), "Edit3")->text()}),
             QSet<QString>({QStringLiteral("Ondřejov"), QStringLiteral("Ďáblice")}));
    QCOMPARE(fx.cell(3, 6), QStringLiteral("42"));
    QCOMPARE(control<StringGrid>(other.get(), "StringGrid1")->cells().text(3, 6),
             QStringLiteral("42"));
    QVERIFY(fx.form->hasUnsavedChanges());
    QVERIFY(other->hasUnsavedChanges());

    // Each keeps its draft in the place it came from: a crash now loses
    // nothing, and closing each takes only its own away.
    QVERIFY(QFile::exists(DraftStore(draftDirectory(), folder.path(), 1).path()));
    QVERIFY(QFile::exists(DraftStore(draftDirectory(), folder.path(), 2).path()));
    fx.dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(other->close());
    other.release(); // it deletes itself on closing
    QCOMPARE(QDir(draftDirectory()).entryList({QStringLiteral("*.json")}).size(), 1);
    fx.dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(fx.form->close());
    QCOMPARE(QDir(draftDirectory()).entryList({QStringLiteral("*.json")}), QStringList());
}

void TestUnsaved::draftsOffAreAnnounced_data() {
    QTest::addColumn<QString>("disk");
    QTest::newRow("data folder cannot be made") << QStringLiteral("file in its place");
    QTest::newRow("disk full at start") << QStringLiteral("full");
    QTest::newRow("disk full later") << QStringLiteral("fills");
}

void TestUnsaved::draftsOffAreAnnounced() {
    QFETCH(QString, disk);
    const QString DraftsOff =
        QStringLiteral("message: Rozpracovaný protokol nelze průběžně zálohovat: ");
    // A small disk of its own for the data folder, to fill up.
    QTemporaryDir smallDisk;
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            posix::unmountSmallDisk(smallDisk.path());
    });
    if (disk == QStringLiteral("file in its place")) {
        const QString file = m_dataHome->filePath(QStringLiteral("soubor"));
        QVERIFY(writeBytes(file, "x"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(file));
    } else {
        if (const std::optional<QString> why = posix::mountSmallDisk(smallDisk.path(), 256 * 1024))
            QSKIP(qPrintable(*why));
        mounted = true;
        qputenv("XDG_DATA_HOME", QFile::encodeName(smallDisk.path()));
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
    }
    fx->dialogs->choices = {Dialogs::Choice::No};
    QVERIFY(form.close());
}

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
        QCOMPARE(form.header()[ProtocolHeader::StationNumber], QStringLiteral("005"));
        QVERIFY(!form.hasUnsavedChanges());
        // The draft goes once the other protocol is on the sheet.
        QVERIFY(!QFile::exists(draftFileOf(folder)));
        return;
    }
    // The unsaved sheet and its draft stay as they were.
    QCOMPARE(form.header()[ProtocolHeader::StationNumber], QStringLiteral("000"));
    QCOMPARE(fx->cell(1, 3), QStringLiteral("8"));
    QCOMPARE(fx->cell(16, 4), QStringLiteral("oblačno"));
    QVERIFY(form.hasUnsavedChanges());
    QTest::qWait(TForm1::DraftDelayMs + 200);
    QVERIFY(QFile::exists(draftFileOf(folder)));
    QVERIFY(parseDraft(readBytes(draftFileOf(folder))).sheet == typed);
}

int main(int argc, char *argv[]) {
    if (argc == 4 && qstrcmp(argv[1], "--keep-typing") == 0)
        return keepTyping(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--type-steadily") == 0)
        return typeSteadily(argc, argv);
    QApplication app(argc, argv);
    TestUnsaved test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved.moc"
