// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes where the user sees them: a second start's box above the first
// start's form, which stays on top, and the boxes and the file dialog of the
// form and of the overview window above their window, each answered with a
// real key.
#include "desktop/desktoptest.h"
#include "desktop/xwindows.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// The stacking order as the window manager keeps it, for a failure's text.
QString stackText(const XWindows &x) {
    QStringList ids;
    for (const unsigned long window : x.stackingOrder())
        ids << QStringLiteral("0x%1").arg(window, 0, 16);
    return QStringLiteral("stacking from the bottom: ") + ids.join(QStringLiteral(", ")) +
           QStringLiteral("; active 0x%1").arg(x.activeWindow(), 0, 16);
}

// Where a window stood when the test looked: above the other one, and the
// window the keys go to.
struct Seen {
    bool looked = false;
    bool above = false;
    bool active = false;
    QString stack;
};

Seen look(const XWindows &x, unsigned long window, unsigned long below) {
    // The window manager names the window active a moment after Qt has
    // made it so, later still on a loaded machine: it is given a while.
    const bool named = QTest::qWaitFor([&] { return x.activeWindow() == window; }, 5000);
    Q_UNUSED(named)
    return {true, x.isAbove(window, below), x.activeWindow() == window, stackText(x)};
}

// The window of the program started as the process once the window manager
// manages it, or 0 when none came.
unsigned long windowOf(const XWindows &x, const QProcess &process) {
    unsigned long window = 0;
    const bool came = QTest::qWaitFor(
        [&] {
            const QList<unsigned long> windows = x.windowsOfProcess(process.processId());
            window = windows.size() == 1 ? windows.first() : 0;
            return window != 0;
        },
        30000);
    return came ? window : 0;
}

// Whether the process has ended, also where the test's own waiting took its
// end before this looks (waitForFinished() is false then).
bool ended(const QProcess &process) {
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
}

} // namespace

class TestDesktopBoxes : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void secondStartsBoxAboveTheForm_data();
    void secondStartsBoxAboveTheForm();
    void formsQuestionAboveTheForm();
    void overviewsDialogAndBoxAboveTheOverview();
};

void TestDesktopBoxes::secondStartsBoxAboveTheForm_data() {
    QTest::addColumn<BoxKey>("key");
    QTest::newRow("Enter") << BoxKey(RealInput::Key::Return);
    QTest::newRow("Escape") << BoxKey(RealInput::Key::Escape);
}

// The program started twice: the first start's form open, on top of other
// windows, and active; the second start named a folder that does not exist.
// Its box comes up above the form, takes the keys, and a key answers it.
void TestDesktopBoxes::secondStartsBoxAboveTheForm() {
    QFETCH(BoxKey, key);
    XWindows x;
    QVERIFY(x.isOpen());
    QProcess first;
    first.setWorkingDirectory(dir->path());
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(PROTOKOL_EXECUTABLE), {dir->path()});
    QVERIFY(first.waitForStarted());
    const unsigned long formWindow = windowOf(x, first);
    QVERIFY2(formWindow, "the first start's form never came");
    QVERIFY2(QTest::qWaitFor([&] { return x.activeWindow() == formWindow; }, 10000),
             qPrintable(stackText(x)));

    QProcess second;
    second.setWorkingDirectory(dir->path());
    const QString missing = dir->filePath(QStringLiteral("chybi"));
    second.start(QStringLiteral(PROTOKOL_EXECUTABLE), {missing});
    QVERIFY(second.waitForStarted());
    const unsigned long box = windowOf(x, second);
    QVERIFY2(box, "the second start's box never came");
    // Once the window manager has placed the box, it stays where it is.
    QVERIFY2(QTest::qWaitFor([&] { return x.isAbove(box, formWindow) && x.activeWindow() == box; },
                             10000),
             qPrintable(stackText(x)));
    QTest::qWait(300);
    QVERIFY2(x.isAbove(box, formWindow) && x.activeWindow() == box, qPrintable(stackText(x)));

    input->key(key.key);
    settle();
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 2);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(
        said.contains(QStringLiteral("Složka „%1“ neexistuje nebo to není složka.").arg(missing)),
        qPrintable(said));

    // The first start's form is untouched, and closes as always.
    QCOMPARE(first.state(), QProcess::Running);
    x.close(formWindow);
    QVERIFY(ended(first));
    QCOMPARE(first.exitCode(), 0);
}

// "Uložit"'s question comes up above the form, which stays on top, and has
// the keys: "N" answers "Ne", and nothing is saved.
void TestDesktopBoxes::formsQuestionAboveTheForm() {
    XWindows x;
    QVERIFY(x.isOpen());
    QVERIFY(startForm());
    Seen seen;
    boxes->beforeAnswer = [&](QMessageBox *box) { seen = look(x, box->winId(), form->winId()); };
    boxes->answers = {QChar(u'n')};
    QPushButton *save = control<QPushButton>(form, "Button1");
    form->scrollArea()->ensureWidgetVisible(save);
    settle();
    input->click(centreOf(save));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 1; }));
    QCOMPARE(boxes->seen.first(), QStringLiteral("Je vše správně zadáno?  Chceš uložit?  "));
    QVERIFY(seen.looked);
    QVERIFY2(seen.above, qPrintable(seen.stack));
    QVERIFY2(seen.active, qPrintable(seen.stack));
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(QDir(dir->path()).entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty());
}

// The overview window stays on top like the form; its save dialog and the
// box that refuses a name come up above it, and above the form beneath it.
void TestDesktopBoxes::overviewsDialogAndBoxAboveTheOverview() {
    XWindows x;
    QVERIFY(x.isOpen());
    QVERIFY(startForm());
    input->click(centreOf(control<QPushButton>(form, "Prehled")));
    settle();
    QWidget *overview = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        overview = form->findChild<QWidget *>(QStringLiteral("OverviewWindow"),
                                              Qt::FindDirectChildrenOnly);
        return overview && overview->isActiveWindow();
    }));
    QPushButton *saveChart = control<QPushButton>(overview, "UlozitGraf");
    // The folder has been read.
    QVERIFY(QTest::qWaitFor([&] { return saveChart->isEnabled(); }));
    QVERIFY2(x.isAbove(overview->winId(), form->winId()), qPrintable(stackText(x)));

    Seen dialogSeen, dialogOverForm;
    whenFileDialogIsActive([&](QFileDialog *dialog) {
        dialogSeen = look(x, dialog->winId(), overview->winId());
        dialogOverForm = look(x, dialog->winId(), form->winId());
        // The name the dialog suggests is replaced by one the window
        // refuses.
        input->chord(QChar(u'a'), Qt::ControlModifier);
        input->type(QStringLiteral("graf.bmp"));
        input->key(RealInput::Key::Return);
    });
    Seen boxSeen;
    boxes->beforeAnswer = [&](QMessageBox *box) {
        boxSeen = look(x, box->winId(), overview->winId());
    };
    input->click(centreOf(saveChart));
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 1; }));
    QVERIFY2(boxes->seen.first().startsWith(
                 QStringLiteral("Graf lze uložit jen jako obrázek PNG nebo SVG")),
             qPrintable(boxes->seen.first()));
    QVERIFY(dialogSeen.looked);
    QVERIFY2(dialogSeen.above && dialogOverForm.above, qPrintable(dialogSeen.stack));
    QVERIFY2(dialogSeen.active, qPrintable(dialogSeen.stack));
    QVERIFY(boxSeen.looked);
    QVERIFY2(boxSeen.above, qPrintable(boxSeen.stack));
    QVERIFY2(boxSeen.active, qPrintable(boxSeen.stack));
    QVERIFY(QTest::qWaitForWindowActive(overview));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("graf.bmp"))));
    overview->close();
}

QTEST_MAIN(TestDesktopBoxes)
#include "tst_desktop_boxes.moc"
