// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview/international.h"
#include "overview/overview.h"
#include "platform/console.h"
#include "platform/czechqt.h"
#include "platform/error.h"
#include "platform/filefailure.h"
#include "platform/formstyle.h"
#include "platform/qtdialogs.h"
#include "platform/readfile.h"
#include "platform/savefile.h"
#include "platform/visibletext.h"
#include "sheet/prazd.h"
#include "storage/protocolfolder.h"
#include "storage/protocoltext.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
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

// "--csv -" writes the table to standard output.
const QString StandardOutput = QStringLiteral("-");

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
                  .arg(what, czechSystemText(*failure)));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int usageError(const QString &what) {
    print(QStringLiteral("protokol: %1; nápovědu vypíše protokol --help\n").arg(what));
    return 2;
}

int unknownArgument(const QString &argument) {
    return usageError(QStringLiteral("neznámý argument „%1“").arg(visibleText(argument)));
}

// Why the table may not take the place of the file at the output path, if it
// may not: a protocol there ("--csv" given the name of one of the folder's
// protocols by a slip) would be lost to a table made from it. A file that
// cannot be read cannot be told apart from a protocol. A link at the path is
// refused too, as the writer would. Nothing to a path with no file at it (or
// a folder, which the write refuses itself).
std::optional<QString> outputRefusal(const QString &output) {
    QByteArray start;
    const std::optional<ReadError> error =
        readRegularFile(output, ProtocolStartBytes, start, ReadExtent::Prefix);
    if (error &&
        (error->cause == ReadFailure::CannotOpen || error->cause == ReadFailure::CannotRead)) {
        return QStringLiteral("soubor „%1“ nelze přečíst (%2), a nelze tedy ověřit, že to není "
                              "protokol; tabulka přehledu ho nenahradí.")
            .arg(visibleText(output), error->systemText);
    }
    if (!error && beginsAsProtocol(start))
        return QStringLiteral("soubor „%1“ je protokol, tabulka přehledu ho nenahradí.")
            .arg(visibleText(output));
    // The writer refuses any other link at the path; told here, it is told
    // before the folder is read.
    if (isSymbolicLink(output))
        return cannotWriteFile(QDir::toNativeSeparators(output), symbolicLinkRefusal());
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
    if (output != StandardOutput) {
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
        print(QStringLiteral("protokol: vynechán soubor „%1“: %2\n")
                  .arg(visibleText(file.fileName), file.reason));
    }
    if (output == StandardOutput)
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

// An option that takes a value, and the words that say it was not given
// one. The options have no descriptions: the help is HelpText, not Qt's.
struct ValueOption {
    QCommandLineOption option;
    QString missing;
    // "-", standard output, is a value of this option.
    bool takesStandardOutput = false;
};

// What a command line without a fault asks for.
struct CommandLine {
    QString namedFolder;
    std::optional<QString> overviewFolder;
    std::optional<QString> csvOutput;
    std::optional<QString> seriesFile;
};

// An option's value never begins with "-" (a folder of such a name is
// "./-x"), whether it follows the option or comes after "=": "--prehled
// --csv x" is a folder forgotten, not a folder named "--csv". Only "-"
// itself, standard output, is one where the option takes it.
bool isValue(const QString &value, const ValueOption &option) {
    return !value.isEmpty() &&
           (!value.startsWith(u'-') || (option.takesStandardOutput && value == StandardOutput));
}

std::optional<QString> valueOf(const QCommandLineParser &parser, const ValueOption &option) {
    if (!parser.isSet(option.option))
        return std::nullopt;
    return parser.value(option.option);
}

// Reads the arguments through QCommandLineParser and answers --help and
// --version. Returns the exit code when the run ends there (an answer, or
// the line that says what is wrong), or else what the arguments ask for.
std::variant<int, CommandLine> readCommandLine(const QStringList &arguments) {
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const ValueOption overview{{QStringLiteral("prehled"), QString(), QStringLiteral("SLOŽKA")},
                               QStringLiteral("za „--prehled“ chybí složka")};
    const ValueOption csv{{QStringLiteral("csv"), QString(), QStringLiteral("VÝSTUP")},
                          QStringLiteral("za „--csv“ chybí výstupní soubor"),
                          true};
    const ValueOption series{{QStringLiteral("silso"), QString(), QStringLiteral("SOUBOR")},
                             QStringLiteral("za „--silso“ chybí soubor")};
    QCommandLineParser parser;
    parser.addOptions({help, version, overview.option, csv.option, series.option});

    // Qt reads a whole line at once and tells neither which argument is
    // wrong nor what came first. So the line is read up to each argument in
    // turn, as the user wrote it: nothing was wrong before the argument just
    // added, so whatever is wrong now is that argument, named as it was
    // written; and --help or --version is answered only when no fault comes
    // before it. "--" ends the options, as Qt has it.
    QStringList readSoFar{QString()}; // the program's name, which the parser passes over
    parser.parse(readSoFar);
    const ValueOption *awaited = nullptr; // its value is the next argument
    qsizetype foldersRead = 0;
    QString namedFolder;
    for (const QString &argument : arguments) {
        readSoFar << argument;
        const bool parsed = parser.parse(readSoFar);
        awaited = nullptr;
        for (const ValueOption *option : {&overview, &csv, &series}) {
            const qsizetype given = parser.optionNames().count(option->option.names().constFirst());
            const QStringList values = parser.values(option->option);
            if (given > 1)
                return unknownArgument(argument);
            if (given > values.size())
                awaited = option;
            else if (!values.isEmpty() && !isValue(values.constFirst(), *option))
                return usageError(option->missing);
        }
        // An unknown option, or a value given to --help or --version.
        if (!parsed && !awaited)
            return unknownArgument(argument);
        if (parser.positionalArguments().size() > foldersRead) {
            ++foldersRead;
            // A second folder has no place, and "-", which stands for
            // standard output, is no folder ("./-" is one).
            if (!namedFolder.isEmpty() || argument == StandardOutput)
                return unknownArgument(argument);
            namedFolder = argument;
        }
        for (const QString &name : parser.optionNames()) {
            if (help.names().contains(name))
                return printResult(
                    console::writeText(console::Stream::Output, QString::fromUtf8(HelpText)),
                    QStringLiteral("nápovědu"));
            if (version.names().contains(name)) {
                const QString text = QStringLiteral("%1 %2\n").arg(
                    QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
                return printResult(console::writeText(console::Stream::Output, text),
                                   QStringLiteral("verzi"));
            }
        }
    }
    if (awaited)
        return usageError(awaited->missing);
    return CommandLine{namedFolder, valueOf(parser, overview), valueOf(parser, csv),
                       valueOf(parser, series)};
}

// Reads the command line and carries out what needs no window: the help, the
// version, the overview's table, or the line that says what is wrong with
// the command line. Returns the exit code then, or else the folder the form
// is to start in (empty when none is named).
std::variant<int, QString> runCommandLine(const QStringList &arguments) {
    const std::variant<int, CommandLine> read = readCommandLine(arguments);
    if (const int *exitCode = std::get_if<int>(&read))
        return *exitCode;
    const CommandLine &line = std::get<CommandLine>(read);
    if (line.overviewFolder || line.csvOutput || line.seriesFile) {
        if (line.seriesFile && !line.overviewFolder)
            return usageError(QStringLiteral("„--silso“ patří jen k „--prehled SLOŽKA“"));
        if (!line.csvOutput)
            return usageError(QStringLiteral("k „--prehled“ patří „--csv VÝSTUP“"));
        if (!line.overviewFolder)
            return usageError(QStringLiteral("„--csv“ patří jen k „--prehled SLOŽKA“"));
        // The overview names its folder itself; the form's folder has no
        // place beside it.
        if (!line.namedFolder.isEmpty())
            return unknownArgument(line.namedFolder);
        return writeOverview(*line.overviewFolder, *line.csvOutput, line.seriesFile);
    }
    if (!hasDisplay()) {
        print(QStringLiteral("protokol: není k dispozici grafické prostředí (proměnné "
                             "DISPLAY ani WAYLAND_DISPLAY nejsou nastaveny).\n"));
        return EXIT_FAILURE;
    }
    return line.namedFolder;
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
