// SPDX-License-Identifier: GPL-3.0-or-later
// "Tisk" on a real CUPS queue: a print server of the test's own, whose one
// queue writes the printed PDF into a file, which pdftotext reads back.

#include "common/formfixture.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

const QString QueueName = QStringLiteral("Protokol_zkouska");

// cupsd and lpadmin live in sbin, which a developer's PATH often lacks.
QString findProgram(const QString &name) {
    const QString inPath = QStandardPaths::findExecutable(name);
    if (!inPath.isEmpty())
        return inPath;
    return QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
}

// The generic PDF printer of cups-filters: its queue hands the PDF that Qt
// makes through pdftopdf to the device unchanged in its text and fonts.
QString findGenericPdfPpd() {
    const QString name = QStringLiteral("Generic-PDF_Printer-PDF.ppd");
    for (const QString &root :
         {QStringLiteral("/usr/share/ppd"), QStringLiteral("/usr/share/cups/model")}) {
        QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

struct ToolResult {
    bool ok = false;
    QString output;
};

ToolResult runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {false, program + QStringLiteral(" did not finish")};
    }
    const QString output = QString::fromUtf8(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output};
}

// A cupsd of the test's own. Everything it keeps, its socket included, lies in
// one temporary directory; it listens on no network port and shares and looks
// for no printers, so neither the system's scheduler nor a developer's
// printers are ever seen or touched.
class PrivateCups {
public:
    PrivateCups() = default;
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;
    ~PrivateCups() { stop(); }

    // Starts the server; the empty string when it runs, else why it does not.
    QString start() {
        m_cupsd = findProgram(QStringLiteral("cupsd"));
        m_lpadmin = findProgram(QStringLiteral("lpadmin"));
        m_lpstat = findProgram(QStringLiteral("lpstat"));
        if (m_cupsd.isEmpty() || m_lpadmin.isEmpty() || m_lpstat.isEmpty())
            return QStringLiteral("cupsd, lpadmin or lpstat is not installed (Debian packages "
                                  "cups-daemon and cups-client)");
        m_ppd = findGenericPdfPpd();
        if (m_ppd.isEmpty())
            return QStringLiteral("the Generic PDF printer driver of cups-filters is not "
                                  "installed (Debian package cups-filters)");

        // A socket's path has to fit in about a hundred bytes.
        const QString temp = QDir::tempPath();
        const QString base = !temp.isEmpty() && temp.size() <= 60 ? temp : QStringLiteral("/tmp");
        m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/protokol-cups-XXXXXX"));
        if (!m_dir->isValid())
            return QStringLiteral("no temporary directory for cupsd: ") + m_dir->errorString();
        // The filters run as cupsd's own user (lp), which has to reach the
        // spool directory inside.
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther);
        const QDir dir(m_dir->path());
        // cupsd checks that the temporary directory exists before it creates
        // anything, and then gives it and the spool the owner and mode it wants.
        for (const QString &sub :
             {QStringLiteral("spool/tmp"), QStringLiteral("log"), QStringLiteral("out")})
            if (!dir.mkpath(sub))
                return QStringLiteral("cannot create ") + dir.filePath(sub);

        if (!writeFile(QStringLiteral("cupsd.conf"), cupsdConf()) ||
            !writeFile(QStringLiteral("cups-files.conf"), cupsFilesConf()))
            return QStringLiteral("cannot write the configuration of cupsd");

        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
        // Should the test die before it stops the server, the server goes too.
        m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
        m_server->start(m_cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                                  QStringLiteral("-s"), path("cups-files.conf")});
        if (!m_server->waitForStarted(10000))
            return QStringLiteral("cupsd did not start: ") + m_server->errorString();

        // Ready once it answers on its socket. The wait for its end is also
        // what tells the process object that it has ended.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (QFileInfo::exists(socket()) && lpstat({QStringLiteral("-r")}).ok)
                return {};
            if (m_server->state() == QProcess::NotRunning || m_server->waitForFinished(100)) {
                // Before its log is open, cupsd tells only syslog why it
                // stopped; its configuration check says it here.
                const ToolResult check = runTool(
                    m_cupsd, {QStringLiteral("-t"), QStringLiteral("-c"), path("cupsd.conf"),
                              QStringLiteral("-s"), path("cups-files.conf")});
                return QStringLiteral("cupsd ended at start-up with exit code %1: ")
                           .arg(m_server->exitCode()) +
                       QString::fromUtf8(m_server->readAll()).trimmed() + u' ' +
                       check.output.trimmed() + errorLogTail();
            }
        }
        return QStringLiteral("cupsd does not answer on its socket") + errorLogTail();
    }

    void stop() {
        if (!m_server)
            return;
        if (m_server->state() != QProcess::NotRunning) {
            m_server->terminate();
            if (!m_server->waitForFinished(10000)) {
                m_server->kill();
                m_server->waitForFinished(5000);
            }
        }
        m_server.reset();
    }

    QString socket() const {
        return path("cups.sock");
    }
    QString outputPdf() const {
        return path("out/out.pdf");
    }

    ToolResult lpadmin(QStringList arguments) const {
        arguments.prepend(socket());
        arguments.prepend(QStringLiteral("-h"));
        return runTool(m_lpadmin, arguments);
    }
    ToolResult lpstat(QStringList arguments) const {
        arguments.prepend(socket());
        arguments.prepend(QStringLiteral("-h"));
        return runTool(m_lpstat, arguments);
    }

    // The queue that writes each job into outputPdf(), as the server's
    // default destination.
    ToolResult addDefaultQueue() const {
        ToolResult added =
            lpadmin({QStringLiteral("-p"), QueueName, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://") + outputPdf(), QStringLiteral("-P"), m_ppd});
        if (!added.ok)
            return added;
        return lpadmin({QStringLiteral("-d"), QueueName});
    }

    // Removes every queue the server has.
    bool removeAllQueues() const {
        const ToolResult listed = lpstat({QStringLiteral("-e")});
        if (!listed.ok)
            return false;
        for (const QString &name : listed.output.split(u'\n', Qt::SkipEmptyParts))
            if (!lpadmin({QStringLiteral("-x"), name.trimmed()}).ok)
                return false;
        return true;
    }

    // The ids of the jobs that `which` selects ("not-completed", "completed"
    // or "all"); nothing when the server cannot be asked.
    std::optional<QStringList> jobs(const QString &which) const {
        const ToolResult listed = lpstat({QStringLiteral("-W"), which, QStringLiteral("-o")});
        if (!listed.ok)
            return std::nullopt;
        QStringList ids;
        for (const QString &line : listed.output.split(u'\n', Qt::SkipEmptyParts))
            ids << line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        return ids;
    }

    // Waits, at most the given time, until no job is waiting or printing.
    bool waitUntilQueueEmpty(int milliseconds) const {
        const QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            const ToolResult pending = lpstat({QStringLiteral("-o")});
            if (pending.ok && pending.output.trimmed().isEmpty())
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    // The end of the server's log, for a failure's message.
    QString errorLogTail() const {
        QFile log(path("log/error_log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
        return QStringLiteral("\ncupsd's error_log ends:\n") +
               lines.mid(std::max<qsizetype>(0, lines.size() - 15)).join(u'\n');
    }

private:
    QString path(const char *name) const {
        return m_dir ? m_dir->filePath(QString::fromLatin1(name)) : QString();
    }

    bool writeFile(const QString &name, const QString &text) const {
        QFile file(m_dir->filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.toUtf8()) == text.toUtf8().size();
    }

    QString cupsdConf() const {
        return QStringLiteral("Listen %1\n"
                              "Browsing No\n"
                              "WebInterface No\n"
                              "LogLevel info\n"
                              // A failing job is dropped instead of stopping
                              // the queue, so waiting for an empty queue ends.
                              "ErrorPolicy abort-job\n"
                              "DefaultAuthType None\n"
                              "<Location />\n"
                              "  Order allow,deny\n"
                              "  Allow all\n"
                              "</Location>\n"
                              "<Policy default>\n"
                              "  <Limit All>\n"
                              "    Order deny,allow\n"
                              "  </Limit>\n"
                              "</Policy>\n")
            .arg(socket());
    }

    // No User, Group or SystemGroup: cupsd refuses root there, and its
    // built-in ones (filters as lp) serve a test run by root as well.
    QString cupsFilesConf() const {
        const QString d = m_dir->path();
        return QStringLiteral("FileDevice Yes\n"
                              "ServerRoot %1\n"
                              "RequestRoot %1/spool\n"
                              "TempDir %1/spool/tmp\n"
                              "CacheDir %1/cache\n"
                              "StateDir %1/state\n"
                              "AccessLog %1/log/access_log\n"
                              "ErrorLog %1/log/error_log\n"
                              "PageLog %1/log/page_log\n"
                              "Printcap %1/printcap\n")
            .arg(d);
    }

    QString m_cupsd, m_lpadmin, m_lpstat, m_ppd;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
};

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void withoutQueueOffersPdfAndPrintsNothing();
    void printsPageOnDefaultQueue();

private:
    void fillProtocol();
    QString pdfText(const QString &path);

    PrivateCups m_cups;
    QString m_pdftotext;
    std::unique_ptr<FormFixture> fx;
};

void TestCupsPrint::initTestCase() {
    m_pdftotext = findProgram(QStringLiteral("pdftotext"));
    if (m_pdftotext.isEmpty())
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");

    const QString why = m_cups.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no private cupsd: ") + why));

    // Qt's printing asks libcups, which takes its server from CUPS_SERVER the
    // first time it is asked; no printer has been looked up before this. The
    // client configuration of the system and a default destination named in
    // the environment are kept out, so only this server's default counts.
    qputenv("CUPS_SERVER", QFile::encodeName(m_cups.socket()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(QFileInfo(m_cups.socket()).path()));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void TestCupsPrint::cleanupTestCase() {
    m_cups.stop();
}

void TestCupsPrint::init() {
    fx = std::make_unique<FormFixture>();
    QVERIFY(fx->start());
}

void TestCupsPrint::cleanup() {
    fx.reset();
}

// Three observation days of January 2023 and a header with Czech letters.
void TestCupsPrint::fillProtocol() {
    ProtocolHeader h = fx->form->sheet().header();
    h[ProtocolHeader::StationName] = QStringLiteral("Hvězdárna Ondřejov");
    h[ProtocolHeader::StationNumber] = QStringLiteral("042");
    h[ProtocolHeader::StationAddress] = QStringLiteral("Příčná 12, Třebíč");
    h[ProtocolHeader::Month] = QStringLiteral("1");
    h[ProtocolHeader::Year] = QStringLiteral("2023");
    h[ProtocolHeader::Observer1] = QStringLiteral("Jiří Čermák");
    fx->form->sheet().setHeader(h);

    GridModel &cells = fx->cells();
    // Days 1, 2 and 3 lie in rows 2, 3 and 4; column 1 is the hour.
    const char *hours[] = {"8", "9", "10"};
    const char *groups[] = {"2", "", "4"};
    const char *spots[] = {"13", "7", "22"};
    for (int day = 1; day <= 3; ++day) {
        cells.setText(1, day + 1, QString::fromLatin1(hours[day - 1]));
        cells.setText(3, day + 1, QString::fromLatin1(groups[day - 1]));
        cells.setText(4, day + 1, QString::fromLatin1(spots[day - 1]));
    }
}

QString TestCupsPrint::pdfText(const QString &path) {
    QProcess process;
    process.start(m_pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestCupsPrint::withoutQueueOffersPdfAndPrintsNothing() {
    QVERIFY(m_cups.removeAllQueues());
    // Qt sees this server and nothing else: no printer at all.
    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(),
             qPrintable(QPrinterInfo::availablePrinterNames().join(u',')));
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());

    fillProtocol();
    GridModel &cells = fx->cells();
    for (int c = 1; c <= 16; ++c) {
        cells.setText(c, GridModel::SumRow, QStringLiteral("s%1").arg(c));
        cells.setText(c, GridModel::AverageRow, QStringLiteral("p%1").arg(c));
    }
    const std::optional<QStringList> jobsBefore = m_cups.jobs(QStringLiteral("all"));
    QVERIFY(jobsBefore);

    // "Ne" to saving the page as a PDF instead.
    fx->dialogs->answers = {false};
    control<QPushButton>(fx->form, "Tiskb")->click();

    QCOMPARE(fx->dialogs->shown,
             QStringList{QStringLiteral(
                 "question: Není nastavena žádná tiskárna. Uložit protokol jako PDF?")});
    for (int c = 1; c <= 16; ++c) {
        QCOMPARE(fx->cell(c, GridModel::SumRow), QStringLiteral("s%1").arg(c));
        QCOMPARE(fx->cell(c, GridModel::AverageRow), QStringLiteral("p%1").arg(c));
    }
    const std::optional<QStringList> jobsAfter = m_cups.jobs(QStringLiteral("all"));
    QVERIFY(jobsAfter);
    QCOMPARE(*jobsAfter, *jobsBefore);
    QVERIFY(!QFile::exists(m_cups.outputPdf()));
}

void TestCupsPrint::printsPageOnDefaultQueue() {
    QVERIFY(m_cups.removeAllQueues());
    QFile::remove(m_cups.outputPdf());
    const ToolResult added = m_cups.addDefaultQueue();
    QVERIFY2(added.ok, qPrintable(added.output + m_cups.errorLogTail()));
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QueueName);

    fillProtocol();
    const std::optional<QStringList> completedBefore = m_cups.jobs(QStringLiteral("completed"));
    QVERIFY(completedBefore);

    // The form's own printer: the default one, as the program prints.
    control<QPushButton>(fx->form, "Tiskb")->click();

    QCOMPARE(fx->dialogs->shown, QStringList());
    QCOMPARE(control<StringGrid>(fx->form, "StringGrid1")->currentRow(), GridModel::SumRow);
    QVERIFY2(m_cups.waitUntilQueueEmpty(60000), qPrintable(m_cups.errorLogTail()));
    // One job, handed over whole and printed to its end.
    const std::optional<QStringList> completedAfter = m_cups.jobs(QStringLiteral("completed"));
    QVERIFY(completedAfter);
    QStringList newJobs = *completedAfter;
    for (const QString &job : *completedBefore)
        newJobs.removeAll(job);
    QCOMPARE(newJobs.size(), 1);
    QVERIFY2(newJobs.first().startsWith(QueueName + u'-'), qPrintable(newJobs.first()));

    const QString text = pdfText(m_cups.outputPdf());
    QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("no text in ") + m_cups.outputPdf() +
                                         m_cups.errorLogTail()));
    // pdftotext ends every page with a form feed: one page.
    QCOMPARE(text.count(u'\f'), 1);

    // The whole title fits on the paper only when the page is drawn at its
    // designed size.
    QVERIFY2(text.contains(QStringLiteral("Protokol o zakreslování slunečních skvrn")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Hvězdárna (stanice)")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Hvězdárna Ondřejov")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Příčná 12, Třebíč")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Jiří Čermák")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Pozorovatelé:")), qPrintable(text));

    // The day rows, one line each in the page's layout: the day, the hour
    // and the values as the grid holds them.
    const QStringList lines = text.split(u'\n');
    const auto rowLine = [&lines](const QStringList &fields) {
        QString pattern = QStringLiteral("^\\s*");
        for (const QString &field : fields)
            pattern += QRegularExpression::escape(field) + QStringLiteral("\\s+");
        const QRegularExpression row(pattern);
        for (const QString &line : lines)
            if (row.match(line + u' ').hasMatch())
                return line;
        return QString();
    };
    QVERIFY2(!rowLine({"1", "8", "2", "13"}).isEmpty(), qPrintable(text));
    QVERIFY2(!rowLine({"2", "9", "7"}).isEmpty(), qPrintable(text));
    QVERIFY2(!rowLine({"3", "10", "4", "22"}).isEmpty(), qPrintable(text));
    QVERIFY2(!rowLine({"31"}).isEmpty(), qPrintable(text));

    // The sums made for the print: 2 + 4 over two days, 13 + 7 + 22 over
    // three, three days of 31.
    const QString sums = rowLine({"Suma"});
    QVERIFY2(sums.contains(QRegularExpression(QStringLiteral("\\b6\\s+42\\b"))), qPrintable(sums));
    QVERIFY2(sums.contains(QStringLiteral("N=3")), qPrintable(sums));
    const QString averages = rowLine({"Prům."});
    QVERIFY2(averages.contains(QRegularExpression(QStringLiteral("\\b3,0\\s+14,0\\b"))),
             qPrintable(averages));
    QVERIFY2(averages.contains(QStringLiteral("9,7%")), qPrintable(averages));
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cups_print.moc"
