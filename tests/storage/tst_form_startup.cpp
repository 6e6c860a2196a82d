// SPDX-License-Identifier: GPL-3.0-or-later
// The header the form starts with, from the newest protocol of its folder.
#include "formfilestest.h"

#include "common/files.h"
#include "common/formfixture.h"
#include "common/formstate.h"
#include "common/gridfill.h"
#include "common/ownhome.h"
#include "common/posix.h"
#include "common/protocolfiles.h"
#include "platform/textlines.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"
#include "storage/protocolfolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

// A file of its own for each start-up case: the station name is the file's
// name, so the header shows which file was taken.
ProtocolBytes startUpFile(const QString &name, int month) {
    ProtocolBytes file;
    file.header[ProtocolHeader::StationName] = name.toLatin1();
    file.header[ProtocolHeader::StationAddress] = "Na Kope\xe8ku 7";
    file.header[ProtocolHeader::Month] = QByteArray::number(month);
    file.header[ProtocolHeader::Year] = "2019";
    file.header[ProtocolHeader::Eyepiece] = "25";
    file.header[ProtocolHeader::Method] = "Vizu\xe1ln\xec";
    file.header[ProtocolHeader::Observer1] = "\xd8"
                                             "eho\xf8 \x8a\x9d"
                                             "astn\xfd";
    file.header[ProtocolHeader::Observer9] = "Nov\xe1k";
    return file;
}

ProtocolHeader startUpHeader(const QString &name, int month) {
    ProtocolHeader h = startHeader();
    h[ProtocolHeader::StationName] = name;
    h[ProtocolHeader::StationAddress] = QStringLiteral("Na Kopečku 7");
    h[ProtocolHeader::Month] = QString::number(month);
    h[ProtocolHeader::Year] = QStringLiteral("2019");
    h[ProtocolHeader::Eyepiece] = QStringLiteral("25");
    h[ProtocolHeader::Method] = QStringLiteral("Vizuálně");
    h[ProtocolHeader::Observer1] = QStringLiteral("Řehoř Šťastný");
    h[ProtocolHeader::Observer9] = QStringLiteral("Novák");
    return h;
}

} // namespace

class TestFormStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpRestoresNewestHeader_data();
    void startUpRestoresNewestHeader();
    void startUpShortFile();
    void startedInHomeKeepsProtocolsInDocuments();
};

void TestFormStartup::startUpRestoresNewestHeader_data() {
    // Each entry a file with its month, written "seconds" after an even base
    // time; a name ending in "/" is a directory and one ending in "|" a named
    // pipe, both made just now and so newer than every file.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QString>("chosen"); // empty: the start values stay
    QTest::addColumn<int>("month");

    QTest::newRow("no protocol file")
        << QStringList{"poznamky.txt", "201803_000.csv.bak", "201803_000"}
        << QList<int>{300, 300, 300} << QList<int>{3, 3, 3} << "" << 0;
    QTest::newRow("newest wins though its month is earlier")
        << QStringList{"201807_000.csv", "201802_000.csv"} << QList<int>{100, 300}
        << QList<int>{7, 2} << "201802_000.csv" << 2;
    QTest::newRow("newest wins whatever the listing order")
        << QStringList{"201802_000.csv", "201807_000.csv"} << QList<int>{100, 300}
        << QList<int>{2, 7} << "201807_000.csv" << 7;
    QTest::newRow("upper-case extension counts")
        << QStringList{"a.csv", "x.CSV"} << QList<int>{100, 300} << QList<int>{7, 3} << "x.CSV"
        << 3;
    QTest::newRow("backup does not count")
        << QStringList{"a.csv", "x.csv.bak"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    QTest::newRow("newer directory passed over")
        << QStringList{"a.csv", "z.csv/"} << QList<int>{100, 0} << QList<int>{7, 0} << "a.csv" << 7;
    if (posix::Available) {
        QTest::newRow("newer named pipe passed over")
            << QStringList{"a.csv", "z.csv|"} << QList<int>{100, 0} << QList<int>{7, 0} << "a.csv"
            << 7;
    }
    // A name ending in "#" is a protocol whose station name makes its first
    // line one byte longer than a line may be.
    QTest::newRow("newer protocol with a line too long passed over")
        << QStringList{"a.csv", "z.csv#"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    // A name ending in "~" is a protocol whose lines end in CR alone: one
    // line, which would give the header fragments of the whole file.
    QTest::newRow("newer protocol with lines ended by CR alone passed over")
        << QStringList{"a.csv", "z.csv~"} << QList<int>{100, 300} << QList<int>{7, 3} << "a.csv"
        << 7;
    // A name ending in "!" is a CSV file of another program.
    QTest::newRow("newer foreign CSV passed over")
        << QStringList{"a.csv", "vypis.csv!"} << QList<int>{100, 300} << QList<int>{7, 0} << "a.csv"
        << 7;
    QTest::newRow("only a foreign CSV")
        << QStringList{"vypis.csv!"} << QList<int>{300} << QList<int>{0} << "" << 0;
}

void TestFormStartup::startUpRestoresNewestHeader() {
    QFETCH(QStringList, names);
    QFETCH(QList<int>, seconds);
    QFETCH(QList<int>, months);
    QFETCH(QString, chosen);
    QFETCH(int, month);
    FormFixture fx;
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        if (name.endsWith(u'/')) {
            name.chop(1);
            QVERIFY(QDir(fx.dir.path()).mkdir(name));
        } else if (name.endsWith(u'|')) {
            name.chop(1);
            QVERIFY(posix::makeNamedPipe(fx.path(name)));
        } else if (name.endsWith(u'#')) {
            name.chop(1);
            ProtocolBytes file = startUpFile(name, months[i]);
            file.header[ProtocolHeader::StationName].clear();
            file.header[ProtocolHeader::StationName] =
                QByteArray(MaxLineBytes + 1 - file.lines()[0].size(), 'x');
            QVERIFY(writeBytes(fx.path(name), file.bytes()));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else if (name.endsWith(u'~')) {
            name.chop(1);
            QVERIFY(writeBytes(fx.path(name),
                               startUpFile(name, months[i]).bytes().replace("\r\n", "\r")));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else if (name.endsWith(u'!')) {
            name.chop(1);
            // A bank statement with more fields than a protocol's lines have:
            // read as a protocol, it would give "Pole20Pole21;" as the station.
            QByteArray statement;
            for (int line = 1; line <= 40; ++line) {
                for (int field = 1; field <= 21; ++field)
                    statement += "Pole" + QByteArray::number(field) + ';';
                statement += "\r\n";
            }
            QVERIFY(writeBytes(fx.path(name), statement));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        } else {
            QVERIFY(writeBytes(fx.path(name), startUpFile(name, months[i]).bytes()));
            QVERIFY(setModified(fx.path(name), base.addSecs(seconds[i])));
            continue;
        }
        QVERIFY(QFileInfo(fx.path(name)).lastModified() > base.addSecs(1000));
    }
    QVERIFY(fx.start());

    const ProtocolHeader expected = chosen.isEmpty() ? startHeader() : startUpHeader(chosen, month);
    QCOMPARE(fx.form->sheet().header().values, expected.values);
    QVERIFY(fx.dialogs->shown.isEmpty());
    // Only the header comes back: the days stay those of a 31-day month.
    QCOMPARE(fx.form->sheet().daysInMonth(), 31);
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(fx.cell(0, day + 1), QString::number(day));
    QCOMPARE(cellColour(*fx.form, 5, 30), QColor(Qt::white));
    QCOMPARE(cellColour(*fx.form, 5, 32), QColor(Qt::white));
}

void TestFormStartup::startUpShortFile() {
    const QList<QByteArray> lines = startUpFile(QStringLiteral("kratky.csv"), 6).lines();
    FormFixture fx;
    QVERIFY(
        writeBytes(fx.path(QStringLiteral("kratky.csv")), lines.mid(0, 10).join("\r\n") + "\r\n"));
    QVERIFY(fx.start());
    ProtocolHeader expected = startUpHeader(QStringLiteral("kratky.csv"), 6);
    for (int field = ProtocolHeader::Method; field < ProtocolHeader::FieldCount; ++field)
        expected.values[field].clear();
    QCOMPARE(fx.form->sheet().header().values, expected.values);
    QCOMPARE(control<QLineEdit>(fx.form, "Edit8")->text(), QStringLiteral("25"));
    QVERIFY(fx.dialogs->shown.isEmpty());
}

void TestFormStartup::startedInHomeKeepsProtocolsInDocuments() {
    // A home folder of the test's own, as a desktop menu starts the program
    // there; a newer CSV of another program lies in it.
    const OwnHome home;
    QVERIFY(home.isValid());
    QVERIFY(writeBytes(home.filePath(QStringLiteral("vypis.csv")), "Datum;Castka;\r\n"));
    QVERIFY(QDir::setCurrent(home.path()));

    const ProtocolFolder folder = chooseProtocolFolder(QString());
    const QString protocols = home.filePath(QStringLiteral("Documents/Protokol"));
    QCOMPARE(folder.path, protocols);
    auto dialogs = std::make_shared<ScriptedDialogs>();
    const std::unique_ptr<TForm1> form = std::make_unique<TForm1>(folder.path, dialogs);
    form->showAndStart();
    QCOMPARE(form->protocolFolder(), protocols);
    QCOMPARE(form->sheet().header().values, startHeader().values);
    // Saving, and the start folder of "Oprava", are the protocol folder.
    dialogs->answers = {true};
    control<QPushButton>(form, "Button1")->click();
    control<QPushButton>(form, "Oprava")->click();

    QCOMPARE(dialogs->shown,
             (QStringList{SaveQuestion, QStringLiteral("open: Soubory CSV|*.csv|") + protocols,
                          QStringLiteral("message: Nebyl vybrán soubor !! ")}));
    QCOMPARE(entries(protocols), QStringList{QStringLiteral("201801_000.csv")});
    QCOMPARE(readBytes(home.filePath(QStringLiteral("vypis.csv"))),
             QByteArray("Datum;Castka;\r\n"));
    QVERIFY(!QFileInfo(home.filePath(QStringLiteral("201801_000.csv"))).exists());
}

QTEST_MAIN(TestFormStartup)
#include "tst_form_startup.moc"
