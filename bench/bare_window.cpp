// SPDX-License-Identifier: GPL-3.0-or-later
// A bare window of the protocol form's size, shown and ended after its first
// paint: what any Qt program pays to put such a window on the screen. Built a
// second time with one label in the form's font (bench_label_window): what
// any window with text pays on top, Qt's font database and one font loaded.
#include "firstpaint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QSize screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry().size()
                             : QSize(1920, 1080);
    auto *window = new QWidget;
    window->resize(1115, screen.height() - 10);
#ifdef BENCH_WITH_LABEL
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    window->setFont(font);
    (new QLabel(QStringLiteral("Hvězdárna (stanice)  "), window))->move(78, 109);
#endif
    new QuitAfterFirstPaint(window);
    failIfNeverPainted();
    window->show();
    const int code = QApplication::exec();
    delete window;
    return code;
}
