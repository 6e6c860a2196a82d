#include "overview/overview.h"
#include "platform/czechqt.h"
#include "platform/error.h"
#include "platform/qtdialogs.h"
#include "platform/savefile.h"
#include "sheet/prazd.h"
#include "storage/protocolfolder.h"
#include "storage/protocoltext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifndef PROTOKOL_VERSION
#define PROTOKOL_VERSION "0"
#endif

namespace {

const char *const HelpText =
    "Použití: protokol [SLOŽKA]\n"
    "         protokol --prehled SLOŽKA --csv VÝSTUP\n"
    "Měsíční protokol o zakreslování slunečních skvrn.\n"
    "\n"
    "  SLOŽKA         složka s protokoly; bez ní složka, v níž je program\n"
    "                 spuštěn, a při spuštění v domovské složce nebo ve složce,\n"
    "                 do níž nelze zapisovat, složka Protokol v dokumentech\n"
    "                 (např. ~/Dokumenty/Protokol)\n"
    "  --prehled SLOŽKA --csv VÝSTUP\n"
    "                 bez okna zapíše přehled protokolů ve SLOŽCE do souboru\n"
    "                 VÝSTUP (při „-“ na standardní výstup): tabulka CSV v UTF-8\n"
    "                 s čárkami a desetinnou tečkou, řádek na protokol (soubor,\n"
    "                 stanice, číslo, rok, měsíc, pozorovací dny a průměry\n"
    "                 sloupců g až Q); vynechané soubory (nejsou to protokoly,\n"
    "                 nelze je přečíst) vypíše s důvodem na standardní chybový\n"
    "                 výstup; VÝSTUP, který je protokolem, nepřepíše\n"
    "  -h, --help     vypíše tuto nápovědu\n"
    "  -v, --version  vypíše verzi programu\n";

void print(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int usageError(const QString &what) {
    print(stderr, QStringLiteral("protokol: %1; nápovědu vypíše protokol --help\n").arg(what));
    return 2;
}

int unknownArgument(const QString &argument) {
    return usageError(QStringLiteral("neznámý argument „%1“").arg(argument));
}

// Why the table may not take the place of the file at the output path, if it
// may not: a protocol there ("--csv" given the name of one of the folder's
// protocols by a slip) would be lost to a table made from it. A file that
// cannot be read cannot be told apart from a protocol. Nothing to a path with
// no file at it (or a folder, which the write refuses itself).
std::optional<QString> outputRefusal(const QString &output) {
    if (!QFileInfo(output).isFile())
        return std::nullopt;
    QFile file(output);
    const bool protocol = file.open(QIODevice::ReadOnly) && beginsAsProtocol(file);
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("soubor „%1“ nelze přečíst (%2), a nelze tedy ověřit, že to není "
                              "protokol; tabulka přehledu ho nenahradí.")
            .arg(output, file.errorString());
    }
    if (protocol)
        return QStringLiteral("soubor „%1“ je protokol, tabulka přehledu ho nenahradí.")
            .arg(output);
    return std::nullopt;
}

// "--prehled SLOŽKA --csv VÝSTUP": the overview's table without a window, so
// that it also runs where there is no display (a server, a script). Exit code
// 1 when the folder cannot be read, the output is a protocol or the table
// cannot be written; files passed over are no failure, each is named on
// standard error.
int writeOverview(const QString &folder, const QString &output) {
    // Refused before the folder is read: the one line says all.
    if (output != QStringLiteral("-")) {
        if (const std::optional<QString> refusal = outputRefusal(output)) {
            print(stderr, QStringLiteral("protokol: %1\n").arg(*refusal));
            return EXIT_FAILURE;
        }
    }
    Overview overview;
    try {
        overview = readOverview(folder);
    } catch (const ProtokolError &error) {
        print(stderr, QStringLiteral("protokol: %1\n").arg(error.message()));
        return EXIT_FAILURE;
    }
    for (const PassedOverFile &file : overview.passedOver) {
        print(
            stderr,
            QStringLiteral("protokol: vynechán soubor „%1“: %2\n").arg(file.fileName, file.reason));
    }
    const QByteArray csv = overviewCsv(overview);
    if (output == QStringLiteral("-")) {
        if (std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), stdout) !=
                static_cast<std::size_t>(csv.size()) ||
            std::fflush(stdout) != 0) {
            print(stderr, QStringLiteral("protokol: tabulku nelze zapsat na standardní výstup.\n"));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    try {
        // A table that cannot be written whole leaves the file that was there.
        writeFileSafely(output, csv);
    } catch (const ProtokolError &error) {
        print(stderr, QStringLiteral("protokol: %1\n").arg(error.message()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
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
    std::optional<QString> overviewFolder;
    std::optional<QString> csvOutput;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            print(stdout, QString::fromUtf8(HelpText));
            return EXIT_SUCCESS;
        }
        if (argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
            print(stdout, QStringLiteral("Protokol %1\n").arg(QStringLiteral(PROTOKOL_VERSION)));
            return EXIT_SUCCESS;
        }
        const bool isOverview = argument == QStringLiteral("--prehled");
        const bool isCsv = argument == QStringLiteral("--csv");
        if (isOverview || isCsv) {
            std::optional<QString> &value = isOverview ? overviewFolder : csvOutput;
            if (value)
                return unknownArgument(argument);
            // An option's value never begins with "-" (a folder of such a
            // name is "./-x"): "--prehled --csv x" is a folder forgotten, not
            // a folder named "--csv". Only "-" itself, standard output, is
            // one.
            const bool given = i + 1 < arguments.size() && !arguments[i + 1].isEmpty() &&
                               (!arguments[i + 1].startsWith(u'-') ||
                                (isCsv && arguments[i + 1] == QStringLiteral("-")));
            if (!given) {
                return usageError(isOverview ? QStringLiteral("za „--prehled“ chybí složka")
                                             : QStringLiteral("za „--csv“ chybí výstupní soubor"));
            }
            value = arguments[++i];
            continue;
        }
        if (argument.startsWith(u'-') || !namedFolder.isEmpty())
            return unknownArgument(argument);
        namedFolder = argument;
    }
    if (overviewFolder || csvOutput) {
        if (!csvOutput)
            return usageError(QStringLiteral("k „--prehled“ patří „--csv VÝSTUP“"));
        if (!overviewFolder)
            return usageError(QStringLiteral("„--csv“ patří jen k „--prehled SLOŽKA“"));
        // The overview names its folder itself; the form's folder has no
        // place beside it.
        if (!namedFolder.isEmpty())
            return unknownArgument(namedFolder);
        return writeOverview(*overviewFolder, *csvOutput);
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
        QtDialogs().error(why);
        return 2;
    }

    auto *form = new TForm1;
    form->showAndStart();
    return QApplication::exec();
}
