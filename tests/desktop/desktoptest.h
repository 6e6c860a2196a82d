// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the form on a real X server share: boxes answered with
// real keys once the window manager has activated them, and the form started
// in a directory of each test's own, driven by keys and clicks that go through
// the X server.
#pragma once

#include "common/controls.h"
#include "desktop/realinput.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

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
    // Called with each box once it is active, before its key is sent: where
    // a test looks at the box as the user sees it.
    std::function<void(QMessageBox *)> beforeAnswer;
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
        if (beforeAnswer)
            beforeAnswer(box);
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

// Runs an action on the file dialog once it is the active window. The
// dialog runs its own event loop inside the handler that opened it, so the
// test answers it from a timer, as it answers message boxes.
inline void whenFileDialogIsActive(const std::function<void(QFileDialog *)> &action) {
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

inline QPoint centreOf(const QWidget *w) {
    return w->mapToGlobal(w->rect().center());
}

// What the screen shows, read back from the X server.
inline QImage screenArea(const QRect &global) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage();
}

class DesktopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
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
};
