// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the desktop tests: the X server checked once, a directory
// and a box answerer for each test, and the form started and driven as a
// person drives it.
#include "desktop/desktoptest.h"

#include "common/tempfolder.h"
#include "platform/czechqt.h"

#include <QDir>
#include <QScrollArea>
#include <QTest>

void DesktopTest::initTestCase() {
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
}

void DesktopTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    VERIFY_TEMP_FOLDER(*dir);
    boxes = std::make_unique<BoxAnswerer>(*input);
}

void DesktopTest::cleanup() {
    delete form;
    boxes.reset();
    dir.reset();
    // The pointer may be anywhere after a test; nothing of the next one may
    // depend on it.
    input->moveTo({0, 0});
    settle();
}

void DesktopTest::settle() {
    input->sync();
    QGuiApplication::sync();
}

bool DesktopTest::startForm() {
    // The real boxes and dialogs: the form makes its own when given none.
    form = new TForm1(dir->path());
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

void DesktopTest::expectKey(const std::function<void()> &send) {
    const int before = boxes->keyPresses;
    send();
    settle();
    QVERIFY2(QTest::qWaitFor([&] { return boxes->keyPresses > before; }),
             "the key never reached the program");
}

void DesktopTest::press(RealInput::Key key, Qt::KeyboardModifiers modifiers) {
    expectKey([&] { input->key(key, modifiers); });
}

void DesktopTest::pressChord(QChar character, Qt::KeyboardModifiers modifiers) {
    expectKey([&] { input->chord(character, modifiers); });
}

void DesktopTest::typeSlowly(const QString &text) {
    for (const QChar c : text) {
        // After a box, the next key waits until the form is active again.
        QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
        expectKey([&] { input->type(QString(c)); });
    }
    QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
}

void DesktopTest::showGridRow(int row) {
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    const QPoint inContent = grid->mapTo(form->content(), grid->cellRect(1, row).center());
    form->scrollArea()->ensureVisible(inContent.x(), inContent.y(), 10, 60);
    settle();
}

void DesktopTest::clickCell(int column, int row) {
    showGridRow(row);
    StringGrid *grid = control<StringGrid>(form, "StringGrid1");
    input->click(grid->viewport()->mapToGlobal(grid->cellRect(column, row).center()));
    settle();
    QVERIFY(QTest::qWaitFor(
        [&] { return grid->currentColumn() == column && grid->currentRow() == row; }));
}

QLineEdit *DesktopTest::cellEditor() const {
    auto *editor = control<StringGrid>(form, "StringGrid1")
                       ->findChild<QLineEdit *>(QStringLiteral("StringGrid1Editor"));
    return editor && editor->isVisible() ? editor : nullptr;
}
