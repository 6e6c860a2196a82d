// SPDX-License-Identifier: GPL-3.0-or-later
//
// The form natively on Wayland, on a compositor of its own (weston, started by
// wayland.sh). There Qt draws the window's frame itself and the compositor
// alone decides where the window goes; the window is sized as on X11, for
// the available area Qt reports (Qt 6.4 knows no panels on Wayland: it
// reports the whole screen).

#include "common/formfixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>

class TestWayland : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowInsideTheAvailableArea();
};

void TestWayland::initTestCase() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        QSKIP("this test needs a Wayland compositor; CTest runs it through "
              "tests/desktop/wayland.sh");
}

// The rule of X11: the whole window, frame included, is the designed height
// (the available height - 10) and no wider than the available area; the
// client area keeps the designed width where the area allows it.
void TestWayland::windowInsideTheAvailableArea() {
    FormFixture fx;
    fx.form = new TForm1(fx.dir.path(), fx.dialogs);
    fx.form->showAndStart();
    QVERIFY(QTest::qWaitForWindowExposed(fx.form));
    TForm1 *form = fx.form;
    const QRect available = form->screen()->availableGeometry();
    // Qt's own title bar above the client area.
    QVERIFY(QTest::qWaitFor([&] { return form->geometry().top() > form->frameGeometry().top(); }));
    QVERIFY2(
        QTest::qWaitFor([&] { return form->frameGeometry().height() == available.height() - 10; }),
        qPrintable(QStringLiteral("the window is %1 high with its frame, the available "
                                  "area %2")
                       .arg(form->frameGeometry().height())
                       .arg(available.height())));
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    QVERIFY(frame.width() <= available.width());
    QCOMPARE(client.width(), std::min(1115, available.width() - (frame.width() - client.width())));
}

int main(int argc, char *argv[]) {
    // Qt aborts when it lacks the platform plugin it is told to use.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("wayland") &&
        QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
            .entryList({QStringLiteral("libqwayland-*")})
            .isEmpty()) {
        std::puts("SKIP: Qt's Wayland platform plugin is not installed (Debian package "
                  "qt6-wayland)");
        return 77;
    }
    QApplication app(argc, argv);
    TestWayland test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
