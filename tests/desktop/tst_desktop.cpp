// SPDX-License-Identifier: GPL-3.0-or-later
// The form in a real window on an X server with a window manager: real
// message boxes and the real open-file dialog, answered with keys that go
// through the X server to whichever window the window manager activated;
// clicks, popups and wheel steps at screen positions. What the offscreen
// platform cannot show (focus moving between windows, the wheel going to the
// widget under the pointer) is tested here.

#include "common/controls.h"
#include "desktop/realinput.h"
#include "desktop/xwindows.h"
#include "legend/Unit2.h"
#include "overviewwindow/overviewwindow.h"
#include "platform/czechqt.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "stations/stationlistbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <cstdlib>
#include <functional>

#include <memory>

namespace {

const QString NotANumber = QStringLiteral("Nepovolený znak !!!!!  Jen čísla.");
const QString April2023 = QStringLiteral(TEST_DATA "/protocols/202304_042.csv");

// A key that answers a box: one of RealInput's keys, or a letter with
// modifiers (an access key: "n" for "&Ne").
struct BoxKey {
    BoxKey(RealInput::Key k = RealInput::Key::Return) : key(k) {}
    BoxKey(QChar l, Qt::KeyboardModifiers m = Qt::NoModifier) : letter(l), modifiers(m) {}
    RealInput::Key key = RealInput::Key::Return;
    QChar letter;
    Qt::KeyboardModifiers modifiers;
};

// Answers every message box that becomes the active window, with Return (its
// default button: "OK", or "Ano" for a question) or the key the test names,
// sent as a real key press.
// A box is answered only once the window manager has given it the focus, as
// a person can answer only a box they see.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(RealInput &input) : m_input(input) {
        qApp->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        m_timer.start(20);
    }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    // The text of every box answered, in order.
    QStringList seen;
    // The keys that answer the next boxes, one each; Return when none is left.
    QList<BoxKey> answers;
    // Key presses that reached a window of the program. A window gets each
    // key from the X server once, before its widgets; when the count has
    // grown, the key and whatever it set off (a box included) are done.
    int keyPresses = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWindow *>(object)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
                ++keyPresses;
        }
        // A box that appears anew is a box to answer, even at an address an
        // earlier box had.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            qobject_cast<QMessageBox *>(object))
            m_answered.remove(object);
        return false;
    }

private:
    void answer() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->isActiveWindow() || m_answered.contains(box))
            return;
        m_answered.insert(box);
        seen << box->text();
        const BoxKey answer = answers.isEmpty() ? BoxKey() : answers.takeFirst();
        if (answer.letter.isNull())
            m_input.key(answer.key);
        else
            m_input.chord(answer.letter, answer.modifiers);
    }

    RealInput &m_input;
    QTimer m_timer;
    QSet<QObject *> m_answered;
};

// Runs an action on the open-file dialog once it is the active window. The
// dialog runs its own event loop inside the handler that opened it, so the
// test answers it from a timer, as it answers message boxes.
void whenFileDialogIsActive(const std::function<void(QFileDialog *)> &action) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start(20);
}

QPoint centreOf(const QWidget *w) {
    return w->mapToGlobal(w->rect().center());
}

// What the screen shows, read back from the X server.
QImage screenArea(const QRect &global) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage();
}

// A key of the program's desktop entry (packaging/), as docks read it.
QString desktopEntryValue(const QString &key) {
    QFile entry(QStringLiteral(PACKAGING_DIR "/" PROTOKOL_DESKTOP_ID ".desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + u'=';
    for (const QByteArray &line : entry.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(prefix))
            return text.mid(prefix.size());
    }
    return {};
}

// Whether a window's icon is the program's own: every size it offers is one
// of the pictures drawn for the desktop (packaging/icons), pixel for pixel
// but for the rounding a picture's alpha goes through in Qt; a 32 x 32 one,
// the size of a task bar, among them.
QString iconFault(const QList<QImage> &icons) {
    if (icons.isEmpty())
        return QStringLiteral("the window has no icon");
    bool has32 = false;
    for (const QImage &icon : icons) {
        const QImage ours =
            QImage(QStringLiteral(PACKAGING_DIR "/icons/%1/" PROTOKOL_DESKTOP_ID ".png")
                       .arg(icon.width()))
                .convertToFormat(QImage::Format_ARGB32);
        if (ours.isNull() || ours.size() != icon.size())
            return QStringLiteral("an icon of %1 x %2, not a size of ours")
                .arg(icon.width())
                .arg(icon.height());
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb a = icon.pixel(x, y);
                const QRgb b = ours.pixel(x, y);
                // Fully transparent pixels carry no colour.
                if (qAlpha(a) == 0 && qAlpha(b) == 0)
                    continue;
                const QRgb pa = qPremultiply(a);
                const QRgb pb = qPremultiply(b);
                if (std::abs(qAlpha(a) - qAlpha(b)) > 1 || std::abs(qRed(pa) - qRed(pb)) > 1 ||
                    std::abs(qGreen(pa) - qGreen(pb)) > 1 || std::abs(qBlue(pa) - qBlue(pb)) > 1)
                    return QStringLiteral("the %1 x %1 icon differs from ours at %2,%3")
                        .arg(icon.width())
                        .arg(x)
                        .arg(y);
            }
        }
        has32 = has32 || icon.width() == 32;
    }
    return has32 ? QString() : QStringLiteral("no 32 x 32 icon");
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowInsideTheAvailableArea();
    void closeBoxCanBeReached();
    void closeBoxAsksForAnUnsavedSheet_data();
    void closeBoxAsksForAnUnsavedSheet();
    void opravaAsksForAnUnsavedSheet();
    void formColourAroundTheContent();

    void cellEditorIsReadable_data();
    void cellEditorIsReadable();
    void refusedCharacterKeepsTheEditor_data();
    void refusedCharacterKeepsTheEditor();
    void controlKeysInANumberCell_data();
    void controlKeysInANumberCell();
    void typingRules_data();
    void typingRules();
    void arrowKeysMoveOneColumn_data();
    void arrowKeysMoveOneColumn();

    void wheelGoesToTheFocusedControl_data();
    void wheelGoesToTheFocusedControl();
    void wheelIntoTheSumRowSums();

    void monthChoiceAfterARestoredHeader_data();
    void monthChoiceAfterARestoredHeader();
    void monthTypedWithTwoDigits();
    void badYearShowsOneBoxPerCharacter();
    void stationChoiceFocusesTheAddress();
    void openFileDialogInCzech();

    void programWindowMatchesItsMenuEntry();
    void windowsShowOurIcon_data();
    void windowsShowOurIcon();

private:
    // Lets the X server and then Qt take every event sent so far; a message
    // box opened meanwhile has been answered when this returns.
    void settle();
    // Starts the form in the test's directory and waits until the window
    // manager has framed, placed and activated it.
    bool startForm();
    // Types character by character as a person does: after a box the next
    // key waits until the form is active again.
    void typeSlowly(const QString &text);
    // One key as a person presses it, waiting until the program has taken it.
    void press(RealInput::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressChord(QChar character, Qt::KeyboardModifiers modifiers);
    void expectKey(const std::function<void()> &send);
    void clickCell(int column, int row);
    QLineEdit *cellEditor() const;
    void showGridRow(int row);

    std::unique_ptr<RealInput> input;
    std::unique_ptr<BoxAnswerer> boxes;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<TForm1> form;
    QString oldDir;
};

void TestDesktop::initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("these tests need a real X server (the xcb platform); CTest runs them "
              "through tests/desktop/xserver.sh");
    input = std::make_unique<RealInput>();
    if (!input->isOpen())
        QSKIP(qPrintable(input->whyNotOpen()));
    QVERIFY2(input->hasWindowManager(), "no window manager runs on the display");
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    // As the program does at start-up.
    useCzechForQt();
    oldDir = QDir::currentPath();
}

void TestDesktop::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QDir::setCurrent(dir->path());
    boxes = std::make_unique<BoxAnswerer>(*input);
}

void TestDesktop::cleanup() {
    delete form;
    boxes.reset();
    QDir::setCurrent(oldDir);
    dir.reset();
    // The pointer may be anywhere after a test; nothing of the next one may
    // depend on it.
    input->moveTo({0, 0});
    settle();
}

void TestDesktop::settle() {
    input->sync();
    QGuiApplication::sync();
}

bool TestDesktop::startForm() {
    // The real boxes and dialogs: the form makes its own when given none.
    form = new TForm1();
    form->showAndStart();
    if (!QTest::qWaitForWindowActive(form))
        return false;
    // Framed by the window manager, and then left where it was placed: the
    // form places itself anew once it knows its frame.
    if (!QTest::qWaitFor([&] { return form->frameGeometry() != form->geometry(); }))
        return false;
    for (int i = 0; i < 30; ++i) {
        const QRect placed = form->frameGeometry();
        QTest::qWait(100);
        settle();
        if (form->frameGeometry() == placed)
            return true;
    }
    return false;
}

void TestDesktop::expectKey(const std::function<void()> &send) {
    const int before = boxes->keyPresses;
    send();
    settle();
    QVERIFY2(QTest::qWaitFor([&] { return boxes->keyPresses > before; }),
             "the key never reached the program");
}

void TestDesktop::press(RealInput::Key key, Qt::KeyboardModifiers modifiers) {
    expectKey([&] { input->key(key, modifiers); });
}

void TestDesktop::pressChord(QChar character, Qt::KeyboardModifiers modifiers) {
    expectKey([&] { input->chord(character, modifiers); });
}

void TestDesktop::typeSlowly(const QString &text) {
    for (const QChar c : text) {
        // After a box, the next key waits until the form is active again.
        QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
        expectKey([&] { input->type(QString(c)); });
    }
    QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
}

void TestDesktop::showGridRow(int row) {
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    const QPoint inContent = grid->mapTo(form->content(), grid->cellRect(1, row).center());
    form->scrollArea()->ensureVisible(inContent.x(), inContent.y(), 10, 60);
    settle();
}

void TestDesktop::clickCell(int column, int row) {
    showGridRow(row);
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    input->click(grid->viewport()->mapToGlobal(grid->cellRect(column, row).center()));
    settle();
    QVERIFY(QTest::qWaitFor(
        [&] { return grid->currentColumn() == column && grid->currentRow() == row; }));
}

QLineEdit *TestDesktop::cellEditor() const {
    auto *editor = control<StringGrid>(form, "StringGrid1")
                       ->findChild<QLineEdit *>(QStringLiteral("StringGrid1Editor"));
    return editor && editor->isVisible() ? editor : nullptr;
}

void TestDesktop::windowInsideTheAvailableArea() {
    QVERIFY(startForm());
    const QRect available = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside the available area %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(available.x())
                            .arg(available.y())
                            .arg(available.width())
                            .arg(available.height())));
    // The designed top and height are the whole window's.
    QCOMPARE(frame.top(), available.top() + 2);
    QCOMPARE(frame.height(), available.height() - 10);
    // A title bar above the client area, and the designed client width.
    QVERIFY(client.top() > frame.top());
    QCOMPARE(client.width(), std::min(1115, available.width() - (frame.width() - client.width())));
    QCOMPARE(frame.left() - available.left(), (available.width() - frame.width()) / 2);
}

void TestDesktop::closeBoxCanBeReached() {
    QVERIFY(startForm());
    const QRect frame = form->frameGeometry();
    const int titleBar = form->geometry().top() - frame.top();
    // openbox puts the close box at the right end of the title bar.
    input->click({frame.right() - titleBar / 2 - 2, frame.top() + titleBar / 2});
    settle();
    // Closing asks nothing: the form is gone.
    QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::opravaAsksForAnUnsavedSheet() {
    QVERIFY(startForm());
    clickCell(16, 5);
    typeSlowly(QStringLiteral("mraky"));
    QVERIFY(cellEditor());
    // Escape calls the reopening off before any file dialog opens.
    boxes->answers = {RealInput::Key::Escape};
    input->click(control<QPushButton>(form, "Oprava")
                     ->mapToGlobal(control<QPushButton>(form, "Oprava")->rect().center()));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 1; }));
    QCOMPARE(boxes->seen.first(),
             QStringLiteral("Protokol není uložen. Uložit před otevřením jiného protokolu?"));
    QVERIFY(QTest::qWaitForWindowActive(form));
    settle();
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(16, 5),
             QStringLiteral("mraky"));
    QVERIFY(form->hasUnsavedChanges());
}

void TestDesktop::closeBoxAsksForAnUnsavedSheet_data() {
    QTest::addColumn<QList<BoxKey>>("keys");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    // Return takes the default, "Ano", and then "Ano" of the save question.
    QTest::newRow("Ano saves and closes")
        << QList<BoxKey>{RealInput::Key::Return, RealInput::Key::Return} << true << true;
    QTest::newRow("Escape stays") << QList<BoxKey>{RealInput::Key::Escape} << false << false;
    // The buttons' access keys, alone and with Alt.
    QTest::newRow("N closes unsaved") << QList<BoxKey>{QChar(u'n')} << true << false;
    QTest::newRow("Alt+N closes unsaved")
        << QList<BoxKey>{BoxKey(QChar(u'n'), Qt::AltModifier)} << true << false;
    QTest::newRow("Z stays") << QList<BoxKey>{QChar(u'z')} << false << false;
    QTest::newRow("A, then Enter saves")
        << QList<BoxKey>{QChar(u'a'), RealInput::Key::Return} << true << true;
}

void TestDesktop::closeBoxAsksForAnUnsavedSheet() {
    QFETCH(QList<BoxKey>, keys);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    QVERIFY(startForm());
    clickCell(16, 5);
    typeSlowly(QStringLiteral("mraky"));
    // Closed while the remark is still in the cell's editor.
    QVERIFY(cellEditor());
    boxes->answers = keys;
    const QRect frame = form->frameGeometry();
    const int titleBar = form->geometry().top() - frame.top();
    input->click({frame.right() - titleBar / 2 - 2, frame.top() + titleBar / 2});
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == keys.size(); }));
    QCOMPARE(boxes->seen.first(), QStringLiteral("Protokol není uložen. Uložit před zavřením?"));
    const QString saved = dir->filePath(QStringLiteral("201801_000.csv"));
    if (closes) {
        QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
        QCOMPARE(QFile::exists(saved), saves);
        return;
    }
    // The window stays, active again, with what was typed.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(!form.isNull());
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(16, 5),
             QStringLiteral("mraky"));
    QVERIFY(!QFile::exists(saved));
}

void TestDesktop::formColourAroundTheContent() {
    QVERIFY(startForm());
    const QColor formColour(230, 230, 230);
    const QRect available = form->screen()->availableGeometry();
    const QMargins frame(form->geometry().left() - form->frameGeometry().left(),
                         form->geometry().top() - form->frameGeometry().top(),
                         form->frameGeometry().right() - form->geometry().right(),
                         form->frameGeometry().bottom() - form->geometry().bottom());
    // The user widens the window as far as the screen allows.
    form->resize(available.width() - frame.left() - frame.right(), form->height());
    form->move(available.topLeft() + QPoint(0, 2));
    settle();
    const int contentWidth = form->content()->width();
    QVERIFY(QTest::qWaitFor([&] { return form->width() > contentWidth + 60; }));
    settle();
    QTest::qWait(100);
    const QPoint right = form->mapToGlobal(QPoint(contentWidth + 20, 300));
    QCOMPARE(screenArea(QRect(right, QSize(1, 1))).pixelColor(0, 0), formColour);

    const int contentHeight = form->content()->height();
    if (form->height() < contentHeight + 40)
        return; // this screen is too low for the window to reach below the content
    form->scrollArea()->verticalScrollBar()->setValue(0);
    settle();
    QTest::qWait(100);
    const QPoint below = form->mapToGlobal(QPoint(300, contentHeight + 20));
    QCOMPARE(screenArea(QRect(below, QSize(1, 1))).pixelColor(0, 0), formColour);
}

void TestDesktop::cellEditorIsReadable_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("openedByTab");
    QTest::addColumn<QString>("typed");
    QTest::newRow("r, day 1") << 5 << 2 << false << "8";
    QTest::newRow("remark, day 2") << 16 << 3 << false << "8";
    QTest::newRow("Suma") << 3 << 34 << false << "8";
    QTest::newRow("Prům.") << 14 << 35 << false << "8";
    QTest::newRow("the next cell after Tab") << 4 << 2 << true << "8";
}

void TestDesktop::cellEditorIsReadable() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, openedByTab);
    QFETCH(QString, typed);
    QVERIFY(startForm());
    clickCell(column, row);
    typeSlowly(typed);
    settle();
    if (openedByTab) {
        press(RealInput::Key::Tab);
        settle();
        QVERIFY(QTest::qWaitFor([&] {
            return control<StringGrid>(form, "StringGrid1")->currentColumn() == column + 1 &&
                   cellEditor();
        }));
        typeSlowly(typed);
        settle();
    }
    const QPointer<QLineEdit> editor = cellEditor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitFor([&] { return editor && editor->hasFocus(); }));
    QCOMPARE(editor->text(), typed);
    QTest::qWait(50);

    const QRect area(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    const QImage typing = screenArea(area);
    const auto white = [](QColor c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; };
    const auto dark = [](QColor c) { return c.lightness() < 90; };
    // Dark digits on white, as in the cell.
    QVERIFY2(countPixels(typing, white) > typing.width() * typing.height() / 2,
             "the editor's background is not white");
    const int ink = countPixels(typing, dark);
    QVERIFY2(ink > 5, "nothing dark is drawn: the digit cannot be seen");
    QVERIFY2(ink < typing.width() * typing.height() / 4, "the editor is mostly dark");

    // Selected, the digit stands in the highlight in a contrasting colour.
    press(RealInput::Key::End);
    press(RealInput::Key::Home, Qt::ShiftModifier);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return editor->selectedText() == typed; }));
    QTest::qWait(50);
    const QImage selected = screenArea(area);
    const QColor highlight = editor->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = editor->palette().color(QPalette::Active, QPalette::HighlightedText);
    QVERIFY(std::abs(highlight.lightness() - highlighted.lightness()) > 100);
    QVERIFY(countPixels(selected, [&](QColor c) { return c == highlight; }) > 20);
    QVERIFY(countPixels(selected,
                        [&](QColor c) {
                            return std::abs(c.lightness() - highlight.lightness()) > 100 &&
                                   !white(c);
                        }) +
                countPixels(selected, [&](QColor c) { return c == highlighted; }) >
            0);
}

void TestDesktop::refusedCharacterKeepsTheEditor_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("caretHome");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("result");
    QTest::newRow("1 a 2") << "1" << false << "a"
                           << "2"
                           << "12";
    QTest::newRow("the caret stays where it was") << "13" << true << "a"
                                                  << "2"
                                                  << "213";
    QTest::newRow("comma, then the point") << "1" << false << ","
                                           << ".5"
                                           << "1.5";
}

void TestDesktop::refusedCharacterKeepsTheEditor() {
    QFETCH(QString, before);
    QFETCH(bool, caretHome);
    QFETCH(QString, refused);
    QFETCH(QString, after);
    QFETCH(QString, result);
    QVERIFY(startForm());
    clickCell(5, 3);
    typeSlowly(before);
    if (caretHome) {
        press(RealInput::Key::Home);
        settle();
    }
    // The editor may be closed and deleted by what follows.
    const QPointer<QLineEdit> editor = cellEditor();
    QVERIFY(editor);
    const int caret = editor->cursorPosition();

    typeSlowly(refused);
    settle();
    QCOMPARE(boxes->seen, QStringList{NotANumber});
    // Back from the box: the same editor, its text and caret as they were,
    // and the keyboard focus in it.
    QVERIFY2(
        QTest::qWaitFor([&] { return form->isActiveWindow() && editor && editor->hasFocus(); }),
        "the cell's editor did not come back with the focus");
    QCOMPARE(cellEditor(), editor.data());
    QCOMPARE(editor->text(), before);
    QCOMPARE(editor->cursorPosition(), caret);

    typeSlowly(after);
    press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(5, 3), result);
    QCOMPARE(boxes->seen, QStringList{NotANumber});
}

// Control keys and shortcuts in a number cell bring up no box and do their
// usual work; Escape puts back what the cell held before the editing.
void TestDesktop::controlKeysInANumberCell_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Escape") << "Escape"
                            << "7"
                            << "99";
    QTest::newRow("Ctrl+A, Ctrl+C") << "ac"
                                    << "12"
                                    << "12";
    QTest::newRow("Ctrl+A, Ctrl+X") << "ax"
                                    << ""
                                    << "12";
    QTest::newRow("Ctrl+V") << "v"
                            << "1299"
                            << "99";
}

void TestDesktop::controlKeysInANumberCell() {
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    QFETCH(QString, clipboard);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QVERIFY(startForm());
    control<StringGrid>(form, "StringGrid1")->cells().setText(5, 3, QStringLiteral("7"));
    clickCell(5, 3);
    typeSlowly(QStringLiteral("12"));
    QVERIFY(cellEditor());
    if (keys == QStringLiteral("Escape")) {
        press(RealInput::Key::Escape);
    } else {
        for (const QChar k : keys)
            pressChord(k, Qt::ControlModifier);
    }
    settle();
    if (cellEditor())
        press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(5, 3), cell);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(boxes->seen.isEmpty());
    QVERIFY(form->isActiveWindow());
}

void TestDesktop::typingRules_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");
    const QString comma = QStringLiteral("Nepovolený znak  čárka");
    const QString semicolon = QStringLiteral("Nepovolený znak  středník");
    QTest::newRow("the remark takes anything") << "remark"
                                               << "Ab, ;.-+"
                                               << "Ab, ;.-+" << QStringList();
    QTest::newRow("a number column refuses letters, blanks and signs")
        << "number"
        << "1x -+2"
        << "12" << QStringList(4, NotANumber);
    QTest::newRow("address with a comma") << "Edit3"
                                          << "Nam, 12"
                                          << "Nam 12" << QStringList{comma};
    QTest::newRow("contact with a semicolon") << "Edit4"
                                              << "a@b.cz;"
                                              << "a@b.cz" << QStringList{semicolon};
    QTest::newRow("other header fields refuse nothing") << "Edit10"
                                                        << ",;"
                                                        << "Projekcí na,;" << QStringList();
}

void TestDesktop::typingRules() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    QVERIFY(startForm());
    QString shown;
    if (field == QStringLiteral("remark") || field == QStringLiteral("number")) {
        const int column = field == QStringLiteral("remark") ? 16 : 7;
        clickCell(column, 4);
        typeSlowly(typed);
        press(RealInput::Key::Return);
        settle();
        QVERIFY(QTest::qWaitFor([&] { return !cellEditor(); }));
        shown = control<StringGrid>(form, "StringGrid1")->cells().text(column, 4);
    } else {
        auto *edit = form->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        input->click(centreOf(edit));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        press(RealInput::Key::End);
        typeSlowly(typed);
        shown = edit->text();
    }
    QCOMPARE(shown, result);
    QCOMPARE(boxes->seen, messages);
}

void TestDesktop::arrowKeysMoveOneColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("expected");
    QTest::newRow("editing in 5, Right") << 5 << true << true << 6;
    QTest::newRow("editing in 5, Left") << 5 << true << false << 4;
    QTest::newRow("not editing in 5, Right") << 5 << false << true << 6;
    QTest::newRow("not editing in 5, Left") << 5 << false << false << 4;
    QTest::newRow("editing in 1, Right") << 1 << true << true << 1;
    QTest::newRow("not editing in 1, Left") << 1 << false << false << 1;
    QTest::newRow("not editing in 16, Right") << 16 << false << true << 16;
}

void TestDesktop::arrowKeysMoveOneColumn() {
    QFETCH(int, column);
    QFETCH(bool, editing);
    QFETCH(bool, right);
    QFETCH(int, expected);
    QVERIFY(startForm());
    clickCell(column, 5);
    if (editing) {
        typeSlowly(QStringLiteral("7"));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return cellEditor() != nullptr; }));
    }
    press(right ? RealInput::Key::Right : RealInput::Key::Left);
    settle();
    QTest::qWait(50);
    settle();
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentColumn(), expected);
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->currentRow(), 5);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::wheelGoesToTheFocusedControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("instrument");
    // How far the form scrolls; -1 where the focus moves on to Edit6, which
    // the form scrolls into view.
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<int>("gridRow");
    // A step towards the user, with the pointer over a control that does not
    // have the focus.
    QTest::newRow("focus in Adresa, pointer over the month") << "Edit3"
                                                             << "ComboBox1"
                                                             << "1"
                                                             << "Refraktor" << 100 << 34;
    QTest::newRow("focus in Adresa, pointer over the instrument") << "Edit3"
                                                                  << "ComboBox2"
                                                                  << "1"
                                                                  << "Refraktor" << 100 << 34;
    QTest::newRow("focus in the grid, pointer over the month") << "grid"
                                                               << "ComboBox1"
                                                               << "1"
                                                               << "Refraktor" << 0 << 6;
    // The control with the focus acts on the step as it always does.
    QTest::newRow("focus in the month, pointer over Adresa") << "ComboBox1"
                                                             << "Edit3"
                                                             << "2"
                                                             << "Refraktor" << -1 << 34;
    QTest::newRow("focus in the instrument, pointer over the grid")
        << "ComboBox2"
        << "grid"
        << "1"
        << "Reflektor - zrcadlový" << 0 << 34;
}

void TestDesktop::wheelGoesToTheFocusedControl() {
    QFETCH(QString, focus);
    QFETCH(QString, pointer);
    QFETCH(QString, month);
    QFETCH(QString, instrument);
    QFETCH(int, scrolled);
    QFETCH(int, gridRow);
    QVERIFY(startForm());
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    const auto widget = [&](const QString &name) -> QWidget * {
        return name == QStringLiteral("grid") ? grid->viewport() : form->findChild<QWidget *>(name);
    };
    if (focus == QStringLiteral("grid")) {
        clickCell(3, 5);
    } else {
        QWidget *w = widget(focus);
        // A combo box is pressed in its text, away from the arrow.
        input->click(w->mapToGlobal(QPoint(20, w->height() / 2)));
        settle();
        QVERIFY(QTest::qWaitFor([&] {
            return QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget());
        }));
    }
    QWidget *focused = QApplication::focusWidget();
    const int scroll = form->scrollArea()->verticalScrollBar()->value();

    QWidget *under = widget(pointer);
    input->wheel(under->mapToGlobal(QPoint(20, std::min(under->height() / 2, 12))), -1);
    settle();
    QTest::qWait(100);
    settle();

    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), month);
    QCOMPARE(form->daysInMonth(), month == QStringLiteral("2") ? 28 : 31);
    QCOMPARE(grid->cells().text(0, 32),
             month == QStringLiteral("2") ? QString() : QStringLiteral("31"));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), instrument);
    if (scrolled >= 0)
        QCOMPARE(form->scrollArea()->verticalScrollBar()->value() - scroll, scrolled);
    QCOMPARE(grid->currentRow(), gridRow);
    // A combo box that took the step presses Tab as a change does; nothing
    // else moves the focus.
    if (month == QStringLiteral("1") && instrument == QStringLiteral("Refraktor"))
        QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::wheelIntoTheSumRowSums() {
    QVERIFY(startForm());
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    clickCell(1, 32);
    typeSlowly(QStringLiteral("8"));
    press(RealInput::Key::Return);
    settle();
    clickCell(3, 32);
    typeSlowly(QStringLiteral("5"));
    press(RealInput::Key::Return);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !cellEditor() && grid->cells().text(3, 32) == "5"; }));
    const int scroll = form->scrollArea()->verticalScrollBar()->value();
    // Row 33 is the thin separator: two steps reach the "Suma" row.
    input->wheel(grid->viewport()->mapToGlobal(grid->cellRect(8, 30).center()), -2);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return grid->currentRow() == 34; }));
    QCOMPARE(grid->cells().text(3, 34), QStringLiteral("5"));
    QCOMPARE(grid->cells().text(16, 34), QStringLiteral("N=1"));
    QCOMPARE(form->scrollArea()->verticalScrollBar()->value(), scroll);
}

void TestDesktop::monthChoiceAfterARestoredHeader_data() {
    QTest::addColumn<bool>("reopened");
    QTest::newRow("restored at start-up") << false;
    QTest::newRow("reopened with Oprava") << true;
}

void TestDesktop::monthChoiceAfterARestoredHeader() {
    QFETCH(bool, reopened);
    const QString name = QStringLiteral("202304_042.csv");
    if (reopened) {
        // Kept aside, so that start-up restores nothing.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("archiv")));
        QVERIFY(QFile::copy(April2023, dir->filePath(QStringLiteral("archiv/") + name)));
    } else {
        QVERIFY(QFile::copy(April2023, dir->filePath(name)));
    }
    QVERIFY(startForm());
    if (reopened) {
        bool answered = false;
        whenFileDialogIsActive([&](QFileDialog *) {
            answered = true;
            input->type(QStringLiteral("archiv/") + name);
            input->key(RealInput::Key::Return);
        });
        input->click(centreOf(control<QPushButton>(form, "Oprava")));
        settle();
        QVERIFY(QTest::qWaitFor([&] { return answered && form->isActiveWindow(); }));
        QVERIFY(QTest::qWaitFor(
            [&] { return control<QComboBox>(form, "ComboBox1")->currentText() == "4"; }));
    }
    QCOMPARE(control<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("4"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("2023"));
    const QString instrument = control<QComboBox>(form, "ComboBox2")->currentText();
    const QString aperture = control<QLineEdit>(form, "Edit9")->text();
    // 31 after a start-up restore (the header only), 30 after reopening April.
    const int days = form->daysInMonth();

    // The month's list, opened with its arrow; then "5" chosen in it.
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    input->click(month->mapToGlobal(QPoint(month->width() - 8, month->height() / 2)));
    settle();
    QAbstractItemView *list = month->view();
    QVERIFY(QTest::qWaitFor([&] { return list->isVisible(); }));
    // Opening the list is no choice: nothing has moved yet.
    QCOMPARE(form->daysInMonth(), days);
    QCOMPARE(month->currentText(), QStringLiteral("4"));
    const QRect item = list->visualRect(list->model()->index(4, 0));
    input->click(list->viewport()->mapToGlobal(item.center()));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !list->isVisible() && form->isActiveWindow(); }));
    QCOMPARE(month->currentText(), QStringLiteral("5"));
    QCOMPARE(form->daysInMonth(), 31);
    QVERIFY(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == control<QLineEdit>(form, "Edit6"); }));

    // Tab and the year, as the user goes on.
    press(RealInput::Key::Tab);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QLineEdit>(form, "Edit5")->hasFocus(); }));
    typeSlowly(QStringLiteral("2024"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("2024"));
    QCOMPARE(control<QComboBox>(form, "ComboBox2")->currentText(), instrument);
    QCOMPARE(control<QLineEdit>(form, "Edit9")->text(), aperture);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::monthTypedWithTwoDigits() {
    QVERIFY(startForm());
    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    // The focus on the field behind the grid scrolls the form down; the
    // user scrolls back to the month.
    const auto clickMonth = [&] {
        form->scrollArea()->ensureWidgetVisible(month);
        settle();
        input->click(month->mapToGlobal(QPoint(20, month->height() / 2)));
        settle();
    };
    const auto typeMonth = [&](const QString &text) {
        clickMonth();
        QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
        press(RealInput::Key::End);
        press(RealInput::Key::Home, Qt::ShiftModifier);
        typeSlowly(text);
    };
    control<QLineEdit>(form, "Edit5")->setText(QStringLiteral("2023"));
    // "1" could still become "10" to "12": the box keeps the focus for the
    // "2", and then moves on.
    typeMonth(QStringLiteral("12"));
    QCOMPARE(month->currentText(), QStringLiteral("12"));
    QCOMPARE(form->daysInMonth(), 31);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));

    typeMonth(QStringLiteral("1"));
    QVERIFY(month->lineEdit()->hasFocus());
    press(RealInput::Key::Tab);
    QCOMPARE(month->currentText(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));

    // One wheel step goes on from the month typed, not from the list's old
    // item.
    typeMonth(QStringLiteral("9"));
    QCOMPARE(form->daysInMonth(), 30);
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit6"));
    clickMonth();
    QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
    input->wheel(month->mapToGlobal(QPoint(20, month->height() / 2)), -1);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return month->currentText() == QStringLiteral("10"); }));
    QCOMPARE(form->daysInMonth(), 31);
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::badYearShowsOneBoxPerCharacter() {
    QVERIFY(startForm());
    input->click(centreOf(control<QLineEdit>(form, "Edit5")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QLineEdit>(form, "Edit5")->hasFocus(); }));
    press(RealInput::Key::End);
    press(RealInput::Key::Home, Qt::ShiftModifier);
    typeSlowly(QStringLiteral("20x8"));
    QCOMPARE(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("20x8"));

    QComboBox *month = control<QComboBox>(form, "ComboBox1");
    input->click(month->mapToGlobal(QPoint(20, month->height() / 2)));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return month->lineEdit()->hasFocus(); }));
    press(RealInput::Key::End);
    press(RealInput::Key::Home, Qt::ShiftModifier);
    typeSlowly(QStringLiteral("5"));
    // Time for a second box, should one come.
    QTest::qWait(300);
    settle();
    QCOMPARE(boxes->seen, QStringList{QStringLiteral("'20x8' is not a valid integer value.")});
    QCOMPARE(month->currentText(), QStringLiteral("5"));
    QCOMPARE(form->daysInMonth(), 31);
    QCOMPARE(control<StringGrid>(form, "StringGrid1")->cells().text(0, 32), QStringLiteral("31"));
}

void TestDesktop::stationChoiceFocusesTheAddress() {
    QVERIFY(startForm());
    input->click(centreOf(control<QLineEdit>(form, "Edit2")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return control<QFrame>(form, "Panel2")->isVisible(); }));
    QListWidget *list = control<StationListBox>(form, "ListBox1");
    input->click(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return !control<QFrame>(form, "Panel2")->isVisible(); }));
    QCOMPARE(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("001"));
    QVERIFY(control<QLineEdit>(form, "Edit1")->isEnabled() &&
            control<QLineEdit>(form, "Edit2")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Edit3"));
    // A Space now types into the address; it presses no button.
    press(RealInput::Key::Space);
    settle();
    QCOMPARE(control<QLineEdit>(form, "Edit3")->text(), QStringLiteral(" "));
    QVERIFY(boxes->seen.isEmpty());
}

void TestDesktop::openFileDialogInCzech() {
    const QString name = QStringLiteral("202304_042.csv");
    QVERIFY(QFile::copy(April2023, dir->filePath(name)));
    QVERIFY(startForm());
    // What the dialog's detail view shows for the file, and its header.
    QString size, date, sizeHeader;
    bool listed = false;
    whenFileDialogIsActive([&](QFileDialog *dialog) {
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QAbstractItemModel *model = details ? details->model() : nullptr;
        // The folder is read in the background.
        listed = model && QTest::qWaitFor([&] {
                     for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
                         const QModelIndex i = model->index(row, 0, details->rootIndex());
                         if (i.data().toString() == name) {
                             size = i.siblingAtColumn(1).data().toString();
                             date = i.siblingAtColumn(3).data().toString();
                             return true;
                         }
                     }
                     return false;
                 });
        if (model)
            sizeHeader = model->headerData(1, Qt::Horizontal).toString();
        // Escape closes the dialog; the form says that no file was chosen.
        input->key(RealInput::Key::Escape);
    });
    input->click(centreOf(control<QPushButton>(form, "Oprava")));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 1; }));
    QCOMPARE(boxes->seen, QStringList{QStringLiteral("Nebyl vybrán soubor !! ")});

    QVERIFY(listed);
    const QFileInfo info(dir->filePath(name));
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QCOMPARE(size, czech.formattedDataSize(info.size()));
    QVERIFY2(size.contains(u','), qPrintable(size));
    QCOMPARE(date, czech.toString(info.lastModified(), QLocale::ShortFormat));
    QCOMPARE(sizeHeader, QStringLiteral("Velikost"));
}

// The program as its menu entry starts it: its window is the entry's
// (WM_CLASS is the entry's StartupWMClass) and shows the program's icon, as
// a dock or a task bar sees them.
void TestDesktop::programWindowMatchesItsMenuEntry() {
    XWindows x;
    QVERIFY(x.isOpen());
    const QString startupClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
    QVERIFY2(!startupClass.isEmpty(), "the desktop entry names no StartupWMClass");
    QProcess program;
    program.setWorkingDirectory(dir->path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(PROTOKOL_EXECUTABLE), QStringList());
    QVERIFY(program.waitForStarted());
    QList<unsigned long> windows;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     windows = x.windowsOfProcess(program.processId());
                     return !windows.isEmpty();
                 },
                 30000),
             "the program's window never came");
    QCOMPARE(windows.size(), 1);
    const QStringList wmClass = x.windowClass(windows.first());
    QCOMPARE(wmClass, (QStringList{QStringLiteral("protokol"), startupClass}));
    const QString fault = iconFault(x.windowIcons(windows.first()));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Closed as the close box closes it: nothing was typed, nothing asked.
    x.close(windows.first());
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The form and the windows it opens show the program's icon, which the
// program carries itself: these windows are made here, with no icon
// installed and no application icon set.
void TestDesktop::windowsShowOurIcon_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("the form") << QStringLiteral("Form1");
    QTest::newRow("the legend") << QStringLiteral("Form2");
    QTest::newRow("the overview") << QStringLiteral("OverviewWindow");
}

void TestDesktop::windowsShowOurIcon() {
    QFETCH(QString, window);
    QVERIFY(QApplication::windowIcon().isNull());
    QVERIFY(startForm());
    QWidget *shown = form;
    if (window == QStringLiteral("Form2"))
        control<QPushButton>(form, "Button4")->click();
    else if (window == QStringLiteral("OverviewWindow"))
        control<QPushButton>(form, "Prehled")->click();
    if (shown->objectName() != window) {
        shown = form->findChild<QWidget *>(window, Qt::FindDirectChildrenOnly);
        QVERIFY(shown);
    }
    QVERIFY(shown->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    settle();
    XWindows x;
    QVERIFY(x.isOpen());
    const QString fault = iconFault(x.windowIcons(shown->winId()));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
