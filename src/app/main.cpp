#include "platform/czechqt.h"
#include "sheet/prazd.h"
#include "storage/protocolfolder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#ifndef PROTOKOL_VERSION
#define PROTOKOL_VERSION "0"
#endif

namespace {

const char *const HelpText =
    "Použití: protokol [SLOŽKA]\n"
    "Měsíční protokol o zakreslování slunečních skvrn.\n"
    "\n"
    "  SLOŽKA         složka s protokoly; bez ní složka, v níž je program\n"
    "                 spuštěn, a při spuštění v domovské složce nebo ve složce,\n"
    "                 do níž nelze zapisovat, složka Protokol v dokumentech\n"
    "                 (např. ~/Dokumenty/Protokol)\n"
    "  -h, --help     vypíše tuto nápovědu\n"
    "  -v, --version  vypíše verzi programu\n";

void print(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Where the window system is X11 or Wayland, Qt aborts without either; a
// user who started the program on a console gets one clear line instead.
bool hasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[]) {
    // The options are read before the window system is touched, so that
    // --help and --version answer without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString namedFolder;
    for (const QString &argument : std::as_const(arguments)) {
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            print(stdout, QString::fromUtf8(HelpText));
            return EXIT_SUCCESS;
        }
        if (argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
            print(stdout, QStringLiteral("Protokol %1\n").arg(QStringLiteral(PROTOKOL_VERSION)));
            return EXIT_SUCCESS;
        }
        if (argument.startsWith(u'-') || !namedFolder.isEmpty()) {
            print(stderr, QStringLiteral("protokol: neznámý argument „%1“; nápovědu vypíše "
                                         "protokol --help\n")
                              .arg(argument));
            return 2;
        }
        namedFolder = argument;
    }
    if (!hasDisplay()) {
        print(stderr, QStringLiteral("protokol: není k dispozici grafické prostředí (proměnné "
                                     "DISPLAY ani WAYLAND_DISPLAY nejsou nastaveny).\n"));
        return EXIT_FAILURE;
    }

    QApplication app(argc, argv);
    // The name is the boxes' title. No display name: Qt would append it to
    // every window's title ("Legenda — Protokol").
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    QApplication::setApplicationVersion(QStringLiteral(PROTOKOL_VERSION));

    // Qt's own dialogs (the open-file dialog above all) speak Czech like the
    // rest of the program, also on a desktop set to another language.
    useCzechForQt();

    // The form takes the folder it starts in as the place of the protocols.
    const ProtocolFolder folder = chooseProtocolFolder(namedFolder);
    if (folder.path.isEmpty() || !QDir::setCurrent(folder.path)) {
        const QString why = folder.error.isEmpty()
                                ? QStringLiteral("Do složky „%1“ nelze přejít.").arg(folder.path)
                                : folder.error;
        print(stderr, QStringLiteral("protokol: %1\n").arg(why));
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), why);
        return 2;
    }

    auto *form = new TForm1;
    form->showAndStart();
    return QApplication::exec();
}
