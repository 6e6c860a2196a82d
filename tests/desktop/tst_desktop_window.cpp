// SPDX-License-Identifier: GPL-3.0-or-later
// The form's window on a desktop: inside the area the panels leave free,
// its close box within reach and asking for an unsaved sheet, the form's
// colour around the content, and the class and icon a dock reads.
#include "common/files.h"
#include "common/overviewarchive.h"
#include "desktop/desktoptest.h"
#include "desktop/xwindows.h"
#include "legend/Unit2.h"
#include "overviewwindow/overviewwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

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

} // namespace

class TestDesktopWindow : public DesktopTest {
    Q_OBJECT
private Q_SLOTS:
    void windowInsideTheAvailableArea();
    void closeBoxCanBeReached();
    void closeBoxAsksForAnUnsavedSheet_data();
    void closeBoxAsksForAnUnsavedSheet();
    void opravaAsksForAnUnsavedSheet();
    void saveOverAnotherProgramsWork_data();
    void saveOverAnotherProgramsWork();
    void formColourAroundTheContent();

    void overviewStationsChosenByKeys();

    void programWindowMatchesItsMenuEntry();
    void windowsShowOurIcon_data();
    void windowsShowOurIcon();
};

void TestDesktopWindow::windowInsideTheAvailableArea() {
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

void TestDesktopWindow::closeBoxCanBeReached() {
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

void TestDesktopWindow::closeBoxAsksForAnUnsavedSheet_data() {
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

void TestDesktopWindow::closeBoxAsksForAnUnsavedSheet() {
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

void TestDesktopWindow::opravaAsksForAnUnsavedSheet() {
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

void TestDesktopWindow::saveOverAnotherProgramsWork_data() {
    QTest::addColumn<BoxKey>("key");
    QTest::addColumn<bool>("replaces");
    // Enter keeps the other's work: "Ne" is the warning's default.
    QTest::newRow("Enter keeps it") << BoxKey(RealInput::Key::Return) << false;
    QTest::newRow("Escape keeps it") << BoxKey(RealInput::Key::Escape) << false;
    QTest::newRow("A replaces it") << BoxKey(QChar(u'a')) << true;
}

void TestDesktopWindow::saveOverAnotherProgramsWork() {
    QFETCH(BoxKey, key);
    QFETCH(bool, replaces);
    QVERIFY(startForm());
    QPushButton *save = control<QPushButton>(form, "Button1");
    // The button lies at the form's foot, below the screen's edge on a small
    // screen.
    form->scrollArea()->ensureWidgetVisible(save);
    settle();
    const QPoint button = save->mapToGlobal(save->rect().center());
    boxes->answers = {RealInput::Key::Return};
    input->click(button);
    settle();
    const QString path = dir->filePath(QStringLiteral("201801_000.csv"));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(path); }));
    const QByteArray ours = readBytes(path);
    const QByteArray theirs = ours + "x;\r\n";
    QVERIFY(writeBytes(path, theirs));
    QVERIFY(QTest::qWaitForWindowActive(form));

    boxes->seen.clear();
    boxes->answers = {RealInput::Key::Return, key};
    input->click(button);
    settle();
    QVERIFY(QTest::qWaitFor([&] { return boxes->seen.size() == 2; }));
    QVERIFY2(boxes->seen.last().startsWith(
                 QStringLiteral("Soubor 201801_000.csv byl mezitím změněn jinde (uložen ")),
             qPrintable(boxes->seen.last()));
    QVERIFY(QTest::qWaitForWindowActive(form));
    settle();
    QCOMPARE(readBytes(path), replaces ? ours : theirs);
}

void TestDesktopWindow::formColourAroundTheContent() {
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

// The program as its menu entry starts it: its window is the entry's
// (WM_CLASS is the entry's StartupWMClass) and shows the program's icon, as
// a dock or a task bar sees them.
void TestDesktopWindow::programWindowMatchesItsMenuEntry() {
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
void TestDesktopWindow::windowsShowOurIcon_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("the form") << QStringLiteral("Form1");
    QTest::newRow("the legend") << QStringLiteral("Form2");
    QTest::newRow("the overview") << QStringLiteral("OverviewWindow");
}

void TestDesktopWindow::windowsShowOurIcon() {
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

// The overview's station choice by its access keys on a real keyboard:
// "Nic" (Alt+N) and "Vše" (Alt+V) from anywhere in the window, and the list
// (Alt+S) ticked with the space bar. An access key is taken as a shortcut,
// never as a key press of the window: the keys are sent as they are, and
// what they did is waited for.
void TestDesktopWindow::overviewStationsChosenByKeys() {
    overviewarchive::writeNetwork(dir->path(), 20, 2023, 12);
    QVERIFY(startForm());
    control<QPushButton>(form, "Prehled")->click();
    auto *overview = form->findChild<OverviewWindow *>(QStringLiteral("OverviewWindow"));
    QVERIFY(overview);
    QVERIFY(QTest::qWaitForWindowActive(overview));
    QVERIFY(QTest::qWaitFor([&] { return !overview->isReading(); }, 30000));
    settle();
    auto *list = overview->findChild<QListWidget *>(QStringLiteral("Stanice"));
    QVERIFY(list);
    QCOMPARE(list->count(), 20);
    QCOMPARE(overview->chosenStations().size(), 20);
    input->chord(u'n', Qt::AltModifier);
    settle();
    QTRY_VERIFY(overview->chosenStations().isEmpty());
    input->chord(u's', Qt::AltModifier);
    settle();
    QTRY_VERIFY(list->hasFocus());
    press(RealInput::Key::Space);
    QTRY_COMPARE(overview->chosenStations().size(), 1);
    input->chord(u'v', Qt::AltModifier);
    settle();
    QTRY_COMPARE(overview->chosenStations().size(), 20);
    overview->close();
}

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
