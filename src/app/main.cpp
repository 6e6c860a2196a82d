// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/international.h"
#include "overview/overview.h"
#include "platform/console.h"
#include "platform/czechqt.h"
#include "platform/error.h"
#include "platform/formstyle.h"
#include "platform/qtdialogs.h"
#include "platform/readfile.h"
#include "platform/savefile.h"
#include "sheet/prazd.h"
#include "storage/protocolfolder.h"
#include "storage/protocoltext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdlib>
#include <optional>
#include <variant>

#ifndef PROTOKOL_VERSION
#define PROTOKOL_VERSION "0"
#endif
#ifndef PROTOKOL_DESKTOP_ID
#define PROTOKOL_DESKTOP_ID "cz.protokol.Protokol"
#endif

namespace {

const char *const HelpText =
    "Použití: protokol [SLOŽKA]\n"
    "         protokol --prehled SLOŽKA [--silso SOUBOR] --csv VÝSTUP\n"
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
    "  --silso SOUBOR přidá k tabulce sloupce isn a k podle souboru denních\n"
    "                 mezinárodních čísel slunečních skvrn (SN_d_tot_V2.0.csv\n"
    "                 od SILSO): isn je průměr mezinárodního čísla a k podíl\n"
    "                 součtu mezinárodních čísel a součtu r, obojí přes\n"
    "                 pozorovací dny s vyplněným r, pro něž soubor číslo má;\n"
    "                 soubor, který nelze přečíst, ukončí běh s chybou\n"
    "  -h, --help     vypíše tuto nápovědu\n"
    "  -v, --version  vypíše verzi programu\n";

void print(const QString &text) {
    console::writeText(console::Stream::Error, text);
}

// "--help", "--version" and "--prehled ... --csv -": exit code 1 and one line
// when what was asked for cannot be written.
int printResult(const std::optional<QString> &failure, const QString &what) {
    if (failure) {
        print(QStringLiteral("protokol: %1 nelze zapsat na standardní výstup: %2.\n")
                  .arg(what, *failure));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int usageError(const QString &what) {
    print(QStringLiteral("protokol: %1; nápovědu vypíše protokol --help\n").arg(what));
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
    QByteArray start;
    const std::optional<ReadError> error =
        readRegularFile(output, ProtocolStartBytes, start, ReadExtent::Prefix);
    if (error &&
        (error->cause == ReadFailure::CannotOpen || error->cause == ReadFailure::CannotRead)) {
        return QStringLiteral("soubor „%1“ nelze přečíst (%2), a nelze tedy ověřit, že to není "
                              "protokol; tabulka přehledu ho nenahradí.")
            .arg(output, error->systemText);
    }
    if (!error && beginsAsProtocol(start))
        return QStringLiteral("soubor „%1“ je protokol, tabulka přehledu ho nenahradí.")
            .arg(output);
    return std::nullopt;
}

// "--prehled SLOŽKA --csv VÝSTUP": the overview's table without a window, so
// that it also runs where there is no display (a server, a script). Exit code
// 1 when the folder cannot be read, the output is a protocol or the table
// cannot be written; files passed over are no failure, each is named on
// standard error. With a file of the international number, also when that
// file cannot be read: a table without the columns asked for would be taken
// for one with them.
int writeOverview(const QString &folder, const QString &output,
                  const std::optional<QString> &seriesFile) {
    // Refused before the folder is read: the one line says all.
    if (output != QStringLiteral("-")) {
        if (const std::optional<QString> refusal = outputRefusal(output)) {
            print(QStringLiteral("protokol: %1\n").arg(*refusal));
            return EXIT_FAILURE;
        }
    }
    // Read before the folder, which may take long: a wrong file is told at
    // once.
    std::optional<InternationalSeries> series;
    if (seriesFile) {
        try {
            series = readInternationalSeries(*seriesFile);
        } catch (const ProtokolError &error) {
            print(QStringLiteral("protokol: %1\n").arg(error.message()));
            return EXIT_FAILURE;
        }
    }
    Overview overview;
    try {
        overview = readOverview(folder, {}, nullptr, series ? &*series : nullptr);
    } catch (const ProtokolError &error) {
        print(QStringLiteral("protokol: %1\n").arg(error.message()));
        return EXIT_FAILURE;
    }
    for (const PassedOverFile &file : overview.passedOver) {
        print(
            QStringLiteral("protokol: vynechán soubor „%1“: %2\n").arg(file.fileName, file.reason));
    }
    if (output == QStringLiteral("-"))
        return printResult(console::writeUtf8(console::Stream::Output, overviewCsv(overview)),
                           QStringLiteral("tabulku"));
    try {
        // A table that cannot be written whole leaves the file that was there.
        // It is written a row at a time, never held whole beside its rows.
        writeFileSafely(output,
                        [&overview](const PutPiece &put) { writeOverviewCsv(overview, put); });
    } catch (const ProtokolError &error) {
        print(QStringLiteral("protokol: %1\n").arg(error.message()));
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

// The program's names, for an application object of either kind: the name is
// the boxes' title and, on X11, the class of the windows, which the desktop
// entry's StartupWMClass repeats. No display name: Qt would append it to
// every window's title ("Legenda — Protokol").
void nameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Protokol"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROTOKOL_VERSION));
}

// Reads the command line and carries out what needs no window: the help, the
// version, the overview's table, or the line that says what is wrong with
// the command line. Returns the exit code then, or else the folder the form
// is to start in (empty when none is named).
std::variant<int, QString> runCommandLine(const QStringList &arguments) {
    QString namedFolder;
    std::optional<QString> overviewFolder;
    std::optional<QString> csvOutput;
    std::optional<QString> seriesFile;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))
            return printResult(
                console::writeText(console::Stream::Output, QString::fromUtf8(HelpText)),
                QStringLiteral("nápovědu"));
        if (argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
            const QString version = QStringLiteral("%1 %2\n").arg(
                QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
            return printResult(console::writeText(console::Stream::Output, version),
                               QStringLiteral("verzi"));
        }
        const bool isOverview = argument == QStringLiteral("--prehled");
        const bool isCsv = argument == QStringLiteral("--csv");
        const bool isSeries = argument == QStringLiteral("--silso");
        if (isOverview || isCsv || isSeries) {
            std::optional<QString> &value =
                isOverview ? overviewFolder : (isCsv ? csvOutput : seriesFile);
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
                                  : isCsv ? QStringLiteral("za „--csv“ chybí výstupní soubor")
                                          : QStringLiteral("za „--silso“ chybí soubor"));
            }
            value = arguments[++i];
            continue;
        }
        if (argument.startsWith(u'-') || !namedFolder.isEmpty())
            return unknownArgument(argument);
        namedFolder = argument;
    }
    if (overviewFolder || csvOutput || seriesFile) {
        if (seriesFile && !overviewFolder)
            return usageError(QStringLiteral("„--silso“ patří jen k „--prehled SLOŽKA“"));
        if (!csvOutput)
            return usageError(QStringLiteral("k „--prehled“ patří „--csv VÝSTUP“"));
        if (!overviewFolder)
            return usageError(QStringLiteral("„--csv“ patří jen k „--prehled SLOŽKA“"));
        // The overview names its folder itself; the form's folder has no
        // place beside it.
        if (!namedFolder.isEmpty())
            return unknownArgument(namedFolder);
        return writeOverview(*overviewFolder, *csvOutput, seriesFile);
    }
    if (!hasDisplay()) {
        print(QStringLiteral("protokol: není k dispozici grafické prostředí (proměnné "
                             "DISPLAY ani WAYLAND_DISPLAY nejsou nastaveny).\n"));
        return EXIT_FAILURE;
    }
    return namedFolder;
}

} // namespace

int main(int argc, char *argv[]) {
    // The command line is read and answered by an application without a
    // window system, so that --help, --version and --prehled run where there
    // is no display. Qt reads the arguments (on Windows from the command
    // line's own characters, so that a folder of any name comes through) and
    // sets the C library's locale, and its texts are Czech here too.
    QString namedFolder;
    {
        QCoreApplication commandLine(argc, argv);
        nameTheApplication();
        useCzechForQt();
        const std::variant<int, QString> run = runCommandLine(QCoreApplication::arguments().mid(1));
        if (const int *exitCode = std::get_if<int>(&run))
            return *exitCode;
        namedFolder = std::get<QString>(run);
    }

    QApplication app(argc, argv);
    nameTheApplication();
    // Docks and task bars find the menu entry of the windows by this name
    // (the app id on Wayland), and show its icon; the windows' own icon
    // serves wherever the window's picture is taken, and for boxes with no
    // window of the program's behind them.
    QGuiApplication::setDesktopFileName(QStringLiteral(PROTOKOL_DESKTOP_ID));
    QApplication::setWindowIcon(formstyle::windowIcon());
    // Qt's own dialogs (the open-file dialog above all) speak Czech like the
    // rest of the program, also on a desktop set to another language.
    useCzechForQt();

    // The folder the program was started in, read here once, decides where
    // the protocols are kept; the form and every window it opens are given
    // that folder.
    const ProtocolFolder folder = chooseProtocolFolder(namedFolder);
    if (folder.path.isEmpty()) {
        print(QStringLiteral("protokol: %1\n").arg(folder.error));
        QtDialogs().error(folder.error);
        return 2;
    }

    auto *form = new TForm1(folder.path);
    form->showAndStart();
    return QApplication::exec();
}
