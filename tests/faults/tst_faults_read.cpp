// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what misbehaves: any entry where a protocol is looked for, at the
// start-up and by "Oprava", long values, and a converter that is missing.
#include "faultstest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/formstate.h"
#include "common/gridfill.h"
#include "common/pdf.h"
#include "common/posix.h"
#include "common/tempfolder.h"
#include "platform/cp1250.h"
#include "platform/textlines.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolformat.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTest>

#include <utility>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// The headers of two of the files in tests/data/protocols: 201902_005.csv and
// (below) 202304_042.csv.
ProtocolHeader february2019Header() {
    ProtocolHeader h;
    // The values go by position: the fifth is the month and the sixth the year.
    // opravaMonthAsTheConversionReadsIt replaces the month in its own copy of this header.
    h.values = {QStringLiteral("Hvězdárna v Úpici"),
                QStringLiteral("005"),
                QStringLiteral("Náměstí Míru 1, Třebíč"),
                QStringLiteral("tel. 568 111 222 – hvezdarna@trebic.cz"),
                QStringLiteral("2"),
                QStringLiteral("2019"),
                QStringLiteral("Reflektor"),
                QStringLiteral("80"),
                QStringLiteral("1200"),
                QStringLiteral("25"),
                QStringLiteral("Vizuálně"),
                QStringLiteral("Řehoř Šťastný")};
    return h;
}

ProtocolHeader april2023Header() {
    ProtocolHeader h;
    // The four empty strings hold places 16 to 19, so that the last name stands in the twentieth.
    // Leaving them out would shift that name and break the comparison with the loaded header.
    h.values = {QStringLiteral("Lidová hvězdárna Žďár"),
                QStringLiteral("042"),
                QStringLiteral("Náměstí Míru 1, Třebíč"),
                QStringLiteral("tel. 568 111 222 – hvezdarna@trebic.cz"),
                QStringLiteral("4"),
                QStringLiteral("2023"),
                QStringLiteral("Refraktor – čočkový"),
                QStringLiteral("80"),
                QStringLiteral("1200"),
                QStringLiteral("25"),
                QStringLiteral("Projekcí na"),
                QStringLiteral("Řehoř Šťastný"),
                QStringLiteral("Dvořáková Jiřina"),
                QStringLiteral("Nováček Ondřej"),
                QStringLiteral("Ďurišová Ťána"),
                QString(),
                QString(),
                QString(),
                QString(),
                QStringLiteral("Žďárský Tomáš")};
    return h;
}

// Twenty lines of bytes from the whole range but ";", CR and LF, so that each
// line is one header value as it stands.
QByteArray binaryLines() {
    QByteArray bytes;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    unsigned state = 12345;
    for (int line = 0; line < 20; ++line) {
        for (int i = 0; i < 24; ++i) {
            // Unsigned arithmetic wraps round by definition, which the generator relies on. The
            // byte is taken from bits 16 to 23, because the lowest bits of such a generator repeat
            // after very few steps.
            state = state * 1103515245u + 12345u;
            char c = static_cast<char>((state >> 16) & 0xff);
            // A separator or line end drawn by chance becomes NUL, so the count stays exact:
            // twenty lines of 24 bytes and a line feed, 500 bytes in all.
            if (c == ';' || c == '\r' || c == '\n')
                c = '\0';
            bytes += c;
        }
        bytes += '\n';
    }
    return bytes;
}

// The kinds of entry a test puts where a protocol file is looked for.
enum class Entry {
    Directory,
    NamedPipe,
    Unreadable,
    Oversized,
    Empty,
    Binary,
    MegabyteLine,
    FiveThousandLines,
    MegabyteRemark,
    DanglingLink,
    LinkLoop,
    BrokenUtf8,
};

// Makes the entry; false with a reason in `skip` when it cannot be made to
// mean anything here.
[[nodiscard]] bool makeEntry(Entry kind, const QString &path, QString &skip) {
    switch (kind) {
    case Entry::Directory:
        return QDir().mkdir(path);
    case Entry::NamedPipe:
        if (!posix::Available)
            skip = QString::fromLatin1(posix::Missing);
        return posix::makeNamedPipe(path);
    case Entry::Unreadable:
        if (!posix::Available) {
            skip = QString::fromLatin1(posix::NoPermissionBits);
            return false;
        }
        if (posix::isRoot()) {
            skip = QStringLiteral("root reads a file whatever its permission bits say; the "
                                  "named pipe and the directory stand for unreadable entries");
            return false;
        }
        return writeBytes(path, protocol(QStringLiteral("202304_042.csv"))) &&
               QFile::setPermissions(path, QFileDevice::Permissions());
    case Entry::Oversized:
        // One line longer than either reader takes.
        return writeBytes(path, QByteArray(17 * MiB, 'x'));
    case Entry::Empty:
        return writeBytes(path, {});
    case Entry::Binary:
        return writeBytes(path, binaryLines());
    case Entry::MegabyteLine:
        return writeBytes(path, QByteArray(MiB, 'A') + "\r\n" +
                                    protocol(QStringLiteral("202304_042.csv")));
    case Entry::FiveThousandLines: {
        QByteArray bytes = protocol(QStringLiteral("202304_042.csv"));
        for (int n = 38; n <= 5000; ++n)
            bytes += QByteArray::number(n) + ";1;2;3;poznámka;\r\n";
        return writeBytes(path, bytes);
    }
    case Entry::MegabyteRemark: {
        QByteArray bytes = protocol(QStringLiteral("202304_042.csv"));
        // Day 1's remark, the field before the line's empty column 17.
        const QByteArray remark = "slab\xfd opar, seeing 2";
        const qsizetype at = bytes.indexOf(remark);
        if (at < 0)
            return false;
        bytes.replace(at, remark.size(), QByteArray(MiB, 'r'));
        return writeBytes(path, bytes);
    }
    case Entry::DanglingLink:
    case Entry::LinkLoop: {
        if (!posix::Available) {
            skip = QString::fromLatin1(posix::NoLinks);
            return false;
        }
        // A link to a file not there, or two links that lead to each other.
        const QString other = QFileInfo(path).dir().filePath(
            kind == Entry::DanglingLink ? QStringLiteral("nikde.csv") : QStringLiteral("smycka"));
        return QFile::link(other, path) &&
               (kind == Entry::DanglingLink || QFile::link(path, other));
    }
    case Entry::BrokenUtf8: {
        // Saved in UTF-8 by a spreadsheet, then one remark edited in
        // Windows-1250: "slabý" with its "ý" as the one byte 0xFD.
        QByteArray bytes = protocol(QStringLiteral("202304_042.csv"));
        const QByteArray remark = "slab\xfd opar, seeing 2";
        bytes = cp1250::decode(bytes).toUtf8();
        const QByteArray utf8Remark = cp1250::decode(remark).toUtf8();
        const qsizetype at = bytes.indexOf(utf8Remark);
        if (at < 0)
            return false;
        bytes.replace(at, utf8Remark.size(), remark);
        return writeBytes(path, bytes);
    }
    }
    return false;
}

} // namespace

// Qt Test keeps the values of a table's columns as meta types, so the enumeration is declared as
// one. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class TestFaultsRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the slot ending in _data first, to fill the table, and then the slot of the
    // same name once for each row. QFETCH finds a column by its name, so the names in the two
    // slots must agree.
    void newestEntryAtStartUp_data();
    void newestEntryAtStartUp();
    void opravaOnAnyFile_data();
    void opravaOnAnyFile();
    void opravaMonthAsTheConversionReadsIt_data();
    void opravaMonthAsTheConversionReadsIt();
    void opravaFileVanishesAfterItWasChosen();
    void longValuesComeBackWhole();
    void sameBytesWithoutQtsConverter();
};

void TestFaultsRead::newestEntryAtStartUp_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("restored"); // "older": the older file's header
    QTest::newRow("directory") << Entry::Directory << "older";
    QTest::newRow("named pipe") << Entry::NamedPipe << "older";
    QTest::newRow("unreadable") << Entry::Unreadable << "older";
    QTest::newRow("larger than 16 MiB") << Entry::Oversized << "older";
    // Files that are no protocol: their first line is not the grid's captions.
    QTest::newRow("empty") << Entry::Empty << "older";
    QTest::newRow("binary") << Entry::Binary << "older";
    QTest::newRow("a megabyte-long first line") << Entry::MegabyteLine << "older";
    QTest::newRow("5,000 lines") << Entry::FiveThousandLines << "april";
    // A protocol, but with a line longer than any protocol's.
    QTest::newRow("a megabyte-long remark") << Entry::MegabyteRemark << "older";
    QTest::newRow("a link to nothing") << Entry::DanglingLink << "older";
    QTest::newRow("a link loop") << Entry::LinkLoop << "older";
    QTest::newRow("UTF-8 with a byte that is none") << Entry::BrokenUtf8 << "older";
}

void TestFaultsRead::newestEntryAtStartUp() {
    QFETCH(Entry, entry);
    QFETCH(QString, restored);
    TEMP_FOLDER(dir);
    const QString older = dir.filePath(QStringLiteral("201902_005.csv"));
    QVERIFY(writeBytes(older, protocol(QStringLiteral("201902_005.csv"))));
    QVERIFY(setModified(older, QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC)));
    QString skip;
    if (!makeEntry(entry, dir.filePath(QStringLiteral("zz.csv")), skip)) {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QFAIL("the entry could not be made");
    }
    const QStringList entriesBefore = entries(dir.path());
    const QByteArray olderBytes = readBytes(older);

    ProtocolHeader expected;
    if (restored == QStringLiteral("older")) {
        expected = february2019Header();
    } else if (restored == QStringLiteral("april")) {
        expected = april2023Header();
    }

    FormFixture fx;
    QVERIFY(fx.startIn(dir.path()));
    QCOMPARE(fx.dialogs->shown, QStringList{});
    QCOMPARE(fx.form->sheet().header().values, expected.values);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit1")->text().size(), expected.values[0].size());
    QCOMPARE(fx.form->sheet().daysInMonth(), 31);
    QCOMPARE(fx.cell(0, 32), QStringLiteral("31"));
    QCOMPARE(entries(dir.path()), entriesBefore);
    QCOMPARE(readBytes(older), olderBytes);
    if (entry == Entry::Unreadable)
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("zz.csv")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestFaultsRead::opravaOnAnyFile_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("refusal"); // empty: loaded
    const QString lead = QStringLiteral("error: Soubor „zz.csv“ nelze načíst: ");
    QTest::newRow("named pipe") << Entry::NamedPipe << lead + "není to obyčejný soubor.";
    QTest::newRow("unreadable") << Entry::Unreadable << lead + "…";
    QTest::newRow("larger than 16 MiB")
        << Entry::Oversized
        << lead + "soubor je větší než 16 MiB; tak velké soubory program nečte.";
    const QString notProtocol =
        lead + "není to protokol: první řádek nezačíná záhlavím tabulky „Den;U;T;…“.";
    QTest::newRow("empty") << Entry::Empty << lead + "soubor je prázdný.";
    QTest::newRow("binary") << Entry::Binary << notProtocol;
    QTest::newRow("5,000 lines") << Entry::FiveThousandLines << QString();
    QTest::newRow("a megabyte-long remark")
        << Entry::MegabyteRemark << lead + "řádek 3 je delší než 32767 znaků, to není protokol.";
    // A link is named for what it is, not taken for a file not there.
    QTest::newRow("a link to nothing")
        << Entry::DanglingLink
        << lead + "je to odkaz na „<folder>/nikde.csv“, kde žádný soubor není.";
    QTest::newRow("a link loop")
        << Entry::LinkLoop
        << lead + "je to odkaz, který vede v kruhu přes další odkazy zpět na sebe (nebo přes "
                  "příliš mnoho odkazů za sebou).";
    QTest::newRow("UTF-8 with a byte that is none")
        << Entry::BrokenUtf8
        << lead + "soubor je uložen v kódování UTF-8, ale řádek 3 má bajt \\xfd, který v UTF-8 "
                  "nic neznamená: „…3;16;19;22;25;28;31;34;37;0;3;6;9;3;slab\\xfd opar, seeing "
                  "2;;Adr…“.";
}

void TestFaultsRead::opravaOnAnyFile() {
    QFETCH(Entry, entry);
    QFETCH(QString, refusal);
    FormFixture fx;
    QVERIFY(fx.start());
    refusal.replace(QStringLiteral("<folder>"), QDir::toNativeSeparators(fx.dir.path()));
    QString skip;
    const QString path = fx.path(QStringLiteral("zz.csv"));
    if (!makeEntry(entry, path, skip)) {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QFAIL("the entry could not be made");
    }
    fx.cells().setText(1, 5, QStringLiteral("11"));
    fx.cells().setText(16, 5, QStringLiteral("před opravou"));
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, GridModel::SumRow);
    clickGrid(fx.form);
    const QStringList before = sheetState(*fx.form);

    fx.dialogs->files = {path};
    // What was typed is let go for the file.
    fx.dialogs->choices = {Dialogs::Choice::No};
    control<QPushButton>(fx.form, "Oprava")->click();
    QCOMPARE(fx.dialogs->shown.takeFirst(), ReopenQuestion);
    QCOMPARE(fx.dialogs->shown.first(),
             QStringLiteral("open: Soubory CSV|*.csv|") + fx.form->protocolFolder());
    if (!refusal.isEmpty()) {
        QCOMPARE(fx.dialogs->shown.size(), 2);
        if (refusal.endsWith(u'…')) {
            refusal.chop(1);
            QVERIFY2(fx.dialogs->shown[1].startsWith(refusal), qPrintable(fx.dialogs->shown[1]));
        } else {
            QCOMPARE(fx.dialogs->shown[1], refusal);
        }
        QCOMPARE(sheetState(*fx.form), before);
        if (entry == Entry::Unreadable)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        return;
    }

    // Loaded: the protocol's own month, whatever follows its 37 lines.
    QCOMPARE(fx.dialogs->shown.size(), 1);
    QCOMPARE(fx.form->sheet().header().values, april2023Header().values);
    QCOMPARE(fx.form->sheet().daysInMonth(), 30);
    QCOMPARE(fx.cell(16, 2).size(), 20);
    QCOMPARE(fx.cell(16, 5), QString());
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=26"));
}

void TestFaultsRead::opravaMonthAsTheConversionReadsIt_data() {
    QTest::addColumn<QByteArray>("month");
    QTest::addColumn<int>("days"); // 0: refused
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("13") << QByteArray("13") << 0;
    // "$C" is Pascal's way of writing hexadecimal 12, so the month is December with 31 days. In
    // the next row the leading blank is ignored, and February 2019 has 28 days.
    QTest::newRow("$C") << QByteArray("$C") << 31;
    QTest::newRow("blank and 2") << QByteArray(" 2") << 28;
}

void TestFaultsRead::opravaMonthAsTheConversionReadsIt() {
    QFETCH(QByteArray, month);
    QFETCH(int, days);
    // February 2019 with its month field written otherwise.
    QByteArray bytes = protocol(QStringLiteral("201902_005.csv"));
    const QByteArray monthField = "Za m\xecs\xed"
                                  "c:;2;\r\n";
    const qsizetype at = bytes.indexOf(monthField);
    QVERIFY(at > 0);
    bytes.replace(at, monthField.size(),
                  "Za m\xecs\xed"
                  "c:;" +
                      month + ";\r\n");
    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("m.csv")), bytes));
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, GridModel::SumRow);
    const QStringList before = sheetState(*fx.form);

    fx.dialogs->files = {fx.path(QStringLiteral("m.csv"))};
    control<QPushButton>(fx.form, "Oprava")->click();
    if (days == 0) {
        QCOMPARE(fx.dialogs->shown.value(1),
                 QStringLiteral("error: Soubor „m.csv“ nelze načíst: měsíc „%1“ není celé číslo "
                                "od 1 do 12.")
                     .arg(QString::fromLatin1(month)));
        QCOMPARE(sheetState(*fx.form), before);
        return;
    }
    QCOMPARE(fx.dialogs->shown.size(), 1);
    ProtocolHeader expected = february2019Header();
    expected[ProtocolHeader::Month] = QString::fromLatin1(month);
    QCOMPARE(fx.form->sheet().header().values, expected.values);
    QCOMPARE(fx.form->sheet().daysInMonth(), days);
    QCOMPARE(fx.cell(0, days + 1), QString::number(days));
    QCOMPARE(fx.cell(0, days + 2), QString());
    QCOMPARE(fx.cell(5, 29), QStringLiteral("12"));
}

void TestFaultsRead::opravaFileVanishesAfterItWasChosen() {
    FormFixture fx;
    QVERIFY(fx.start());
    const QString path = fx.path(QStringLiteral("202304_042.csv"));
    // The file comes after the start, so the form begins with no protocol of its own and the sheet
    // is empty of its values.
    QVERIFY(writeBytes(path, protocol(QStringLiteral("202304_042.csv"))));
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(1, GridModel::SumRow);
    const QStringList before = sheetState(*fx.form);

    // The dialog returns the name, and the file is gone by the time it is read.
    fx.dialogs->afterChoice = [](const QString &choice) { QFile::remove(choice); };
    fx.dialogs->files = {path};
    control<QPushButton>(fx.form, "Oprava")->click();
    // Only two boxes appear: with nothing typed there is no question, and the vanished file gives
    // a plain message, not an error.
    QCOMPARE(fx.dialogs->shown,
             (QStringList{QStringLiteral("open: Soubory CSV|*.csv|") + fx.form->protocolFolder(),
                          QStringLiteral("message: Soubor neexistuje")}));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(sheetState(*fx.form), before);
}

void TestFaultsRead::longValuesComeBackWhole() {
    // Longer than the 32767 characters a Qt edit box holds unless told
    // otherwise: the header value and the remark stay whole in the edit box
    // and the cell editor.
    QString station = QString(40000, u'Ž');
    QString remark = QStringLiteral("dlouhá poznámka ") + QString(40000, u'ř');
    FormFixture fx;
    QVERIFY(fx.start());
    control<QLineEdit>(fx.form, "Edit1")->setText(station);
    fx.cells().setText(16, 2, remark);
    control<StringGrid>(fx.form, "StringGrid1")->setFocus();
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(16, 2);
    QTest::keyClick(control<StringGrid>(fx.form, "StringGrid1"), Qt::Key_F2);
    QVERIFY(control<StringGrid>(fx.form, "StringGrid1")->isEditing());
    auto *editor = control<StringGrid>(fx.form, "StringGrid1")
                       ->findChild<QLineEdit *>(QStringLiteral("StringGrid1Editor"));
    QVERIFY(editor);
    QCOMPARE(editor->text().size(), remark.size());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over through a queued call.
    QCoreApplication::processEvents();
    QVERIFY(!control<StringGrid>(fx.form, "StringGrid1")->isEditing());
    QCOMPARE(fx.cell(16, 2), remark);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit1")->text(), station);

    // No line of a protocol may be that long: the save refuses, naming the
    // first such line's longest value, and writes nothing.
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: Protokol nelze uložit: řádek 1 souboru by byl "
                                        "delší než 32767 znaků; nejdelší je na něm pole "
                                        "„Hvězdárna (stanice)“.")});
    const QString file = fx.path(QStringLiteral("201801_000.csv"));
    QVERIFY(!QFileInfo::exists(file));

    // As long as their lines allow, both are saved and come back whole.
    const QStringList longLines =
        protocolfile::lines(fx.form->sheet().header(), ProtocolSheet::labels(), fx.cells());
    station.chop(longLines[0].size() - MaxLineBytes);
    remark.chop(longLines[2].size() - MaxLineBytes);
    control<QLineEdit>(fx.form, "Edit1")->setText(station);
    fx.cells().setText(16, 2, remark);
    fx.dialogs->shown.clear();
    fx.dialogs->answers = {true};
    control<QPushButton>(fx.form, "Button1")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{SaveQuestion});
    const QList<QByteArray> lines = readBytes(file).split('\n');
    QCOMPARE(lines[0].size(), MaxLineBytes + 1); // its CR
    QCOMPARE(lines[2].size(), MaxLineBytes + 1);

    // Restored at the next start, and reopened with "Oprava".
    FormFixture again;
    QVERIFY(again.startIn(fx.dir.path()));
    QCOMPARE(control<QLineEdit>(again.form, "Edit1")->text(), station);
    again.dialogs->files = {file};
    control<QPushButton>(again.form, "Oprava")->click();
    QCOMPARE(again.cell(16, 2), remark);
    QCOMPARE(control<QLineEdit>(again.form, "Edit1")->text(), station);
}

void TestFaultsRead::sameBytesWithoutQtsConverter() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's runtime must come first in a process; a preloaded library "
          "would stand before it");
#elif !defined(NOCONVERTER)
    QSKIP("a library preloaded into a process is how Qt loses its converter here: Linux only");
#else
    // The same month saved and reopened twice: once with Qt's converters as
    // they are, once with ICU refusing to open any, as in Qt's Windows builds.
    QStringList shown[2];
    QByteArray saved[2];
    for (int run = 0; run < 2; ++run) {
        TEMP_FOLDER(dir);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("202304_042.csv")),
                           protocol(QStringLiteral("202304_042.csv"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (run == 1)
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NOCONVERTER));
        shown[run] = runChild(dir.path(), QStringLiteral("reopen"), -1, environment);
        // The folder differs from run to run; what was shown in it may not.
        shown[run].replaceInStrings(dir.path(), QStringLiteral("<folder>"));
        saved[run] = readBytes(dir.filePath(QStringLiteral("202304_042.csv")));
    }
    // The preloaded library did take the converter away.
    QVERIFY2(shown[1].removeAll(QStringLiteral("qt converter: none")) == 1,
             qPrintable(shown[1].join(u'|')));
    shown[0].removeAll(QStringLiteral("qt converter: yes"));
    shown[0].removeAll(QStringLiteral("qt converter: none"));
    QCOMPARE(saved[1], saved[0]);
    QCOMPARE(shown[1], shown[0]);
    // And what both did is a real round trip of Czech text.
    QVERIFY(saved[0].contains("\x8elu\x9dou\xe8k\xfd k\xf9\xf2 \x96 \x84\x80\x93"));
    QVERIFY(shown[0].contains(QStringLiteral("day 1: Žluťoučký kůň – „€“")));
    QVERIFY(shown[0].contains(QStringLiteral("header: Lidová hvězdárna Žďár")));
#endif
}

// Makes a main() with an application object, which the widgets need. The test class is declared in
// a source file, so moc's output for it has to be included at the end.
QTEST_MAIN(TestFaultsRead)
#include "tst_faults_read.moc"
