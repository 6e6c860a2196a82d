// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/scripteddialogs.h"
#include "common/tempfolder.h"
#include "platform/guard.h"
#include "platform/qtdialogs.h"
#include "platform/savefile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Looks at the box the dialogs open, then presses one of its buttons by its
// text, from inside the box's own event loop.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    const QWidget *parent = nullptr;
    bool staysOnTop = false;
};

BoxSeen answerNextBox(const QString &press, const std::function<void()> &open) {
    BoxSeen seen;
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    open();
    return seen;
}

// Presses the key in the next box, from inside its own event loop. A key
// that answers nothing would leave the box open for ever; after a while the
// box is closed and leftOpen says so.
void pressOnNextBox(int key, bool &leftOpen) {
    QTimer::singleShot(0, [key, &leftOpen] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        QTimer::singleShot(2000, box, [&leftOpen, box] {
            leftOpen = true;
            box->close();
        });
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Protokol")); }
    void messageHasOneOkButtonAndTheTitle();
    void questionAsksAnoOrNe_data();
    void questionAsksAnoOrNe();
    void errorBox();
    void accessKeysAnswer_data();
    void accessKeysAnswer();
    void warningKeysKeepWhatIsThere_data();
    void warningKeysKeepWhatIsThere();
    void informationBox();
    void guardReportsEveryFailure_data();
    void guardReportsEveryFailure();
    void boxesBelongToTheWindowThatAsks();
    void boxesStayOnTopWhereNeeded_data();
    void boxesStayOnTopWhereNeeded();
    void scriptedDialogsServeEveryWindow();
    void longNameIsWrappedInTheBox();
};

void TestDialogs::messageHasOneOkButtonAndTheTitle() {
    QtDialogs dialogs;
    const BoxSeen seen = answerNextBox(
        QStringLiteral("&OK"), [&] { dialogs.message(QStringLiteral("Soubor neexistuje")); });
    QCOMPARE(seen.title, QStringLiteral("Protokol"));
    QCOMPARE(seen.text, QStringLiteral("Soubor neexistuje"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 1);
}

void TestDialogs::questionAsksAnoOrNe_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ano") << false << "&Ano" << true;
    QTest::newRow("Ne") << false << "&Ne" << false;
    // The careful question: a warning whose default is "Ne".
    QTest::newRow("warning, Ano") << true << "&Ano" << true;
    QTest::newRow("warning, Ne") << true << "&Ne" << false;
}

void TestDialogs::questionAsksAnoOrNe() {
    QFETCH(bool, warning);
    QFETCH(QString, press);
    QFETCH(bool, answer);
    QtDialogs dialogs;
    bool result = !answer;
    const QString text = QStringLiteral("Je vše správně zadáno?  Chceš uložit?  ");
    const BoxSeen seen = answerNextBox(
        press, [&] { result = warning ? dialogs.warningQuestion(text) : dialogs.question(text); });
    QCOMPARE(result, answer);
    QCOMPARE(seen.title, QStringLiteral("Protokol"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, warning ? QMessageBox::Warning : QMessageBox::Information);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Ano"), QStringLiteral("&Ne")}));
    QCOMPARE(seen.defaultButton, warning ? QStringLiteral("&Ne") : QStringLiteral("&Ano"));
}

void TestDialogs::errorBox() {
    QtDialogs dialogs;
    const BoxSeen seen = answerNextBox(QStringLiteral("&OK"), [&] {
        dialogs.error(QStringLiteral("'x' is not a valid integer value."));
    });
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(seen.buttons.size(), 1);
}

// The letters alone; Alt with a letter goes through the shortcut map of a
// real window system and is tried on the real X server.
void TestDialogs::accessKeysAnswer_data() {
    // Key and choice travel as int, which the data table can hold without registering the enums as
    // meta types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("choice");
    using Choice = Dialogs::Choice;
    QTest::newRow("N") << int(Qt::Key_N) << int(Choice::No);
    QTest::newRow("A") << int(Qt::Key_A) << int(Choice::Yes);
    QTest::newRow("Z") << int(Qt::Key_Z) << int(Choice::Cancel);
}

void TestDialogs::accessKeysAnswer() {
    QFETCH(int, key);
    QFETCH(int, choice);
    QtDialogs dialogs;
    bool leftOpen = false;
    pressOnNextBox(key, leftOpen);
    const Dialogs::Choice answer =
        dialogs.questionWithCancel(QStringLiteral("Protokol není uložen. Uložit před zavřením?"));
    QVERIFY(!leftOpen);
    QCOMPARE(int(answer), choice);
}

// Enter and Escape keep what is there: neither replaces anything.
void TestDialogs::warningKeysKeepWhatIsThere_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestDialogs::warningKeysKeepWhatIsThere() {
    QFETCH(int, key);
    QtDialogs dialogs;
    bool leftOpen = false;
    pressOnNextBox(key, leftOpen);
    const bool answer = dialogs.warningQuestion(QStringLiteral("Přepsat?"));
    QVERIFY(!leftOpen);
    QVERIFY(!answer);
}

void TestDialogs::informationBox() {
    QtDialogs dialogs;
    const BoxSeen seen = answerNextBox(QStringLiteral("&OK"), [&] {
        dialogs.information(QStringLiteral("Soubor byl uložen v kódování UTF-8."));
    });
    QCOMPARE(seen.title, QStringLiteral("Protokol"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.text, QStringLiteral("Soubor byl uložen v kódování UTF-8."));
    // The text is the exact "&OK", with no second button: there is nothing to decide.
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("&OK")});
}

// kind selects what the handler throws in the test below. An empty shown means that no failure is
// expected.
void TestDialogs::guardReportsEveryFailure_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("our error, full stop added") << 0 << "error: 'ab' is not a valid integer value.";
    QTest::newRow("our error ending in a full stop") << 1 << "error: Hotovo.";
    // The text of what() gets its full stop just as our own error does.
    QTest::newRow("any other exception") << 2 << "error: bad.";
    QTest::newRow("not even an exception") << 3 << "error: Neznámá chyba.";
    QTest::newRow("no failure") << 4 << "";
}

void TestDialogs::guardReportsEveryFailure() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    ScriptedDialogs dialogs;
    bool after = false;
    // One handler serves both runGuarded() and failureOf(), so the two are held to the same
    // failures and the same texts.
    const auto handler = [&] {
        switch (kind) {
        case 0:
            throw ProtokolError(QStringLiteral("'ab' is not a valid integer value"));
        case 1:
            throw ProtokolError(QStringLiteral("Hotovo."));
        case 2:
            throw std::runtime_error("bad");
        case 3:
            // An int has no message to show and is no std::exception, so only a catch of
            // everything can stop it; the user then gets the fixed text.
            throw 42;
        default:
            break;
        }
        after = true;
    };
    runGuarded(dialogs, handler);
    // No failure means an empty list, not a list with one empty text. That this line is reached at
    // all shows that the exception did not get past runGuarded().
    QCOMPARE(dialogs.shown, shown.isEmpty() ? QStringList{} : QStringList{shown});
    // A failure ends the handler: nothing after it runs.
    QCOMPARE(after, shown.isEmpty());
    // The same text for whoever shows it elsewhere than in the box.
    after = false;
    // failureOf() returns the text without showing it, so the "error: " that ScriptedDialogs puts
    // in front is added below for the comparison. No value means that the handler ran to its end.
    const std::optional<QString> failure = failureOf(handler);
    QCOMPARE(failure.has_value(), !shown.isEmpty());
    if (failure)
        QCOMPARE(QStringLiteral("error: ") + *failure, shown);
    QCOMPARE(after, shown.isEmpty());
}

// A window of its own gets boxes of its own: over the form, which stays on
// top, they would hide the window that asked.
void TestDialogs::boxesBelongToTheWindowThatAsks() {
    QWidget form;
    QWidget window;
    auto formDialogs = std::make_shared<QtDialogs>(&form);
    const std::shared_ptr<Dialogs> windowDialogs = formDialogs->forWindow(&window);
    QVERIFY(windowDialogs);
    // A separate object, so giving the window its dialogs leaves those of the form as they were.
    QVERIFY(windowDialogs != formDialogs);
    BoxSeen seen = answerNextBox(QStringLiteral("&OK"), [&] {
        windowDialogs->error(QStringLiteral("Soubor nelze zapsat."));
    });
    QCOMPARE(seen.text, QStringLiteral("Soubor nelze zapsat."));
    QCOMPARE(seen.parent, &window);
    seen = answerNextBox(QStringLiteral("&OK"),
                         [&] { formDialogs->message(QStringLiteral("Soubor neexistuje")); });
    // Asked after the window's box, the form's dialogs still open theirs over the form.
    QCOMPARE(seen.parent, &form);
}

// A box stays on top where a window of ours that stays on top could hide it:
// with no window of ours behind it (another start's form would), and as the
// box of a window that stays on top itself.
void TestDialogs::boxesStayOnTopWhereNeeded_data() {
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("windowOnTop");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("no window") << false << false << false << true;
    QTest::newRow("a window not shown yet") << true << false << false << true;
    QTest::newRow("a window that stays on top") << true << true << true << true;
    QTest::newRow("an ordinary window") << true << false << true << false;
}

void TestDialogs::boxesStayOnTopWhereNeeded() {
    QFETCH(bool, window);
    QFETCH(bool, windowOnTop);
    QFETCH(bool, windowShown);
    QFETCH(bool, onTop);
    QWidget owner(nullptr, windowOnTop ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window);
    if (windowShown) {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    QtDialogs dialogs(window ? &owner : nullptr);
    const BoxSeen seen = answerNextBox(
        QStringLiteral("&OK"), [&] { dialogs.error(QStringLiteral("Soubor nelze zapsat.")); });
    QCOMPARE(seen.text, QStringLiteral("Soubor nelze zapsat."));
    QCOMPARE(seen.parent, window ? &owner : nullptr);
    QCOMPARE(seen.staysOnTop, onTop);
}

void TestDialogs::scriptedDialogsServeEveryWindow() {
    auto dialogs = std::make_shared<ScriptedDialogs>();
    QWidget window;
    const std::shared_ptr<Dialogs> windowDialogs = dialogs->forWindow(&window);
    // forWindow() hands back the very same object here, unlike QtDialogs. The test can therefore
    // read in one list what was shown for any window.
    QCOMPARE(windowDialogs.get(), static_cast<Dialogs *>(dialogs.get()));
    windowDialogs->error(QStringLiteral("Chyba."));
    QCOMPARE(dialogs->shown, QStringList{QStringLiteral("error: Chyba.")});
}

// Saving under a name longer than the system takes (a 300-character station
// number makes one): the box says why in Czech, and shows the whole path
// broken into lines, in a box no wider than the screen.
void TestDialogs::longNameIsWrappedInTheBox() {
    TEMP_FOLDER(dir);
    const QString path =
        dir.filePath(QStringLiteral("2023_04_") + QString(300, u'9') + QStringLiteral(".csv"));
    QtDialogs dialogs;
    struct Seen {
        QString text;
        int boxWidth = 0;
        int labelWidth = 0;
        int widestPiece = 0;
        bool fitsHeight = false;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        seen.text = box->text();
        seen.boxWidth = box->frameGeometry().width();
        seen.labelWidth = label->contentsRect().width();
        // The pieces between the places where a line may end.
        const QFontMetrics metrics(label->font());
        QString pieces = seen.text;
        pieces.replace(QChar(0x200B), u' ');
        for (const QString &piece : pieces.split(u' ', Qt::SkipEmptyParts))
            seen.widestPiece = std::max(seen.widestPiece, metrics.horizontalAdvance(piece));
        seen.fitsHeight = label->heightForWidth(label->width()) <= label->height();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                     : box->buttons().constFirst()->click();
    });
    runGuarded(dialogs, [&] { writeFileSafely(path, QByteArray("x")); });

    QString shown = seen.text;
    shown.remove(QChar(0x200B));
    const QString failure =
        QStringLiteral("Soubor „%1“ nelze zapsat: ").arg(QDir::toNativeSeparators(path));
#ifdef Q_OS_WIN
    // Windows words the reason itself, in the language it was installed in.
    QVERIFY2(shown.startsWith(failure) && shown.size() > failure.size() + 1, qPrintable(shown));
#else
    QCOMPARE(shown, failure + QStringLiteral("Název souboru je příliš dlouhý."));
#endif
    QVERIFY2(seen.boxWidth <= QGuiApplication::primaryScreen()->availableGeometry().width(),
             qPrintable(QString::number(seen.boxWidth)));
    // Every piece fits a line of the label, and all the lines its height.
    QVERIFY2(seen.widestPiece <= seen.labelWidth,
             qPrintable(QStringLiteral("%1 > %2").arg(seen.widestPiece).arg(seen.labelWidth)));
    QVERIFY(seen.fitsHeight);
}

// The boxes are widgets, so the QApplication that this macro makes is needed before any test runs.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
