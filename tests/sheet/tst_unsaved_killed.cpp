// SPDX-License-Identifier: GPL-3.0-or-later
// The draft of a process killed while it was typed: this test starts itself
// as the typing child, kills it, and finds what was typed offered at the
// next start.
#include "common/posix.h"
#include "common/tempfolder.h"
#include "unsavedtest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// A form of a child process in the folder (its second argument, as Qt reads
// it: on Windows argv has the ANSI code page's letters, not the folder's),
// shown and active.
TForm1 *childForm() {
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    auto *form =
        new TForm1(QCoreApplication::arguments().at(2), std::make_shared<ScriptedDialogs>());
    form->showAndStart();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form) ? form : nullptr;
}

// The child process: a form in the folder, an observation typed into a
// cell whose editor is still open and a station address; once a draft
// holds both it says "ready" and goes on until it is killed.
int keepTyping(int argc, char *argv[]) {
    QApplication app(argc, argv);
    TForm1 *form = childForm();
    if (!form)
        return 1;
    const QString address = QCoreApplication::arguments().at(3);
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
    TForm1 *form = childForm();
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

class TestDraftKilled : public UnsavedTest {
    Q_OBJECT
private Q_SLOTS:
    void draftAfterAKilledProcess();
    void steadyTypingReachesTheDraft();
    void twoKilledWindowsBothOffered();
};

void TestDraftKilled::draftAfterAKilledProcess() {
    TEMP_FOLDER(folder);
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

void TestDraftKilled::steadyTypingReachesTheDraft() {
    TEMP_FOLDER(folder);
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

void TestDraftKilled::twoKilledWindowsBothOffered() {
    TEMP_FOLDER(folder);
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

int main(int argc, char *argv[]) {
    if (argc == 4 && qstrcmp(argv[1], "--keep-typing") == 0)
        return keepTyping(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--type-steadily") == 0)
        return typeSteadily(argc, argv);
    QApplication app(argc, argv);
    TestDraftKilled test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved_killed.moc"
