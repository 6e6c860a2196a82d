// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol codec and its views: "Oprava"'s record, the start-up header
// and the overview's row, taken from the same bytes, agree with each other;
// what a save writes reads back and is written again byte for byte; the
// start-up's prefix of a large file gives what the whole file gives; every
// value a save writes stands where the layout places it.
#include "common/files.h"
#include "common/protocolfiles.h"
#include "common/tempfolder.h"
#include "overview/overview.h"
#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "protocol/summation.h"
#include "storage/lastheader.h"
#include "storage/protocolcodec.h"
#include "storage/protocolformat.h"
#include "storage/protocollayout.h"
#include "storage/protocolreader.h"

#include <QDir>
#include <QTest>

using protocolfiles::Protocol;

namespace {

// A month with values in every summed column and remarks on some days.
Protocol observedMonth() {
    Protocol p;
    p.station = "Lidov\xe1 hv\xeczd\xe1rna \x8e\xef\xe1rek";
    p.number = "17";
    p.month = "2";
    p.year = "2024";
    p.monthLength = 29;
    p.days[1] = "8;30;2;5;25;1;2;12;3;1;1;4;2;3;1;Z\xe1voj v oblaku";
    p.days[5] = "9;5;1;3;13;0;0;0;;1;0;;;2;2;";
    p.days[28] = "14;0;0;0;0;0;0;0;0;0;0;0;0;4;3;Opar";
    // A shaded row, filled anyway: "Suma" counts it.
    p.days[31] = "10;0;7;;;;;;;;;;;1";
    return p;
}

// The sheet as the form holds it after "Oprava" of the record.
void fillSheet(GridModel &grid, const CorrectionData &data) {
    fillStartTexts(grid);
    loadDayRows(grid, data);
}

} // namespace

class TestProtocolCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewsAgree_data();
    void viewsAgree();
    void writtenReadWrittenAgain();
    void everyValueAtItsPlace();
    void prefixOfALargeFile_data();
    void prefixOfALargeFile();
};

void TestProtocolCodec::viewsAgree_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray observed = protocolfiles::bytes(observedMonth());
    QTest::newRow("as saved") << observed;
    QTest::newRow("LF only") << QByteArray(observed).replace("\r\n", "\n");
    QTest::newRow("last line unended") << observed.chopped(2);
    QTest::newRow("UTF-8") << asUtf8(observed);
    QTest::newRow("UTF-8 with a byte order mark") << asUtf8(observed, true);
    QTest::newRow("a fresh sheet") << StartSheetFile;
}

void TestProtocolCodec::viewsAgree() {
    QFETCH(QByteArray, bytes);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader reader;
    const CorrectionData data = reader.read(path);

    // The start-up header: every value as "Oprava" gives it, none holding
    // a ";".
    const std::optional<ProtocolHeader> restored = readLastHeader(dir.path());
    QVERIFY(restored.has_value());
    QCOMPARE(restored->values, data.header.values);

    // The overview's row: the header's station, number, month and year,
    // and the days and means "Suma" gives the sheet "Oprava" fills.
    const Overview overview = readOverview(dir.path());
    QCOMPARE(overview.passedOver.size(), std::size_t(0));
    QCOMPARE(overview.rows.size(), std::size_t(1));
    const OverviewRow &row = overview.rows.front();
    QCOMPARE(row.stationName, data.header[ProtocolHeader::StationName]);
    QCOMPARE(row.stationNumber, data.header[ProtocolHeader::StationNumber]);
    QCOMPARE(QString::number(row.month), data.header[ProtocolHeader::Month]);
    QCOMPARE(QString::number(row.year), data.header[ProtocolHeader::Year]);

    // "Oprava" keeps the month's days only; the overview reads the shaded
    // rows too, as "Suma" does on a sheet that has them. Both are compared
    // on the file's own rows.
    CorrectionData allRows = data;
    for (int day = data.daysInMonth + 1; day <= 31; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column)
            allRows.days[day - 1][column - 1] = reader.parsed().field(column + 1, day + 2);
    }
    GridModel grid;
    fillSheet(grid, data);
    for (int day = data.daysInMonth + 1; day <= 31; ++day) {
        for (int column = 1; column <= CorrectionData::DayColumnCount; ++column)
            grid.setText(column, GridModel::FirstDayRow + day - 1, allRows.cell(column, day));
    }
    runSummation(grid, GridModel::AverageRow, data.header[ProtocolHeader::Month],
                 data.header[ProtocolHeader::Year]);
    if (row.days == 0) {
        QCOMPARE(grid.text(GridModel::RemarkColumn, GridModel::SumRow), QString());
        return;
    }
    QCOMPARE(grid.text(GridModel::RemarkColumn, GridModel::SumRow),
             QStringLiteral("N=%1").arg(row.days));
    for (int i = 0; i < OverviewMeanCount; ++i) {
        const int column = OverviewFirstColumn + i;
        const QString shown = grid.text(column, GridModel::AverageRow);
        if (!row.means[i]) {
            QCOMPARE(shown, QStringLiteral("0"));
            continue;
        }
        // "Suma" writes 0 for a sum that is not above zero.
        QCOMPARE(shown, *row.means[i] > 0 ? formatColumnMean(*row.means[i]) : QStringLiteral("0"));
    }
}

void TestProtocolCodec::writtenReadWrittenAgain() {
    ProtocolHeader header = startHeader();
    header[ProtocolHeader::StationName] = QString::fromUtf8("Hvězdárna Ďáblice „Ústí“");
    header[ProtocolHeader::Month] = QStringLiteral("2");
    header[ProtocolHeader::Year] = QStringLiteral("2020");
    header[ProtocolHeader::Observer9] = QString::fromUtf8("Čermák Č");
    GridModel grid;
    fillStartTexts(grid);
    // The form numbers the month's days when the month is chosen.
    grid.setDaysInMonth(29);
    for (int day = 1; day <= 29; ++day) {
        for (int column = 1; column <= 15; ++column)
            grid.setText(column, day + 1, QString::number(day * 100 + column));
        grid.setText(16, day + 1, QString::fromUtf8("den %1: žluťoučký kůň").arg(day));
    }
    runSummation(grid, GridModel::AverageRow, header[ProtocolHeader::Month],
                 header[ProtocolHeader::Year]);
    const protocolfile::Prepared first = protocolfile::prepare(header, FormHeaderLabels, grid);

    ProtocolReader reader;
    const CorrectionData data = reader.parse(first.bytes, first.fileName);
    GridModel again;
    fillSheet(again, data);
    runSummation(again, GridModel::AverageRow, data.header[ProtocolHeader::Month],
                 data.header[ProtocolHeader::Year]);
    const protocolfile::Prepared second =
        protocolfile::prepare(data.header, FormHeaderLabels, again);
    QCOMPARE(second.fileName, first.fileName);
    QCOMPARE(second.bytes, first.bytes);
}

// A value of its own in every cell, header field and label, so that one in
// the wrong place shows.
void TestProtocolCodec::everyValueAtItsPlace() {
    using namespace protocolfile;
    ProtocolHeader header;
    for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
        header.values[f] = QStringLiteral("h%1").arg(f);
    header[ProtocolHeader::Month] = QStringLiteral("3");
    HeaderLabels labels;
    for (int f = 0; f < HeaderLabels::Count; ++f)
        labels.captions[f] = QStringLiteral("l%1").arg(f);
    // The caption rows stay: the codec takes only a file that begins with
    // them.
    GridModel grid;
    fillStartTexts(grid);
    for (int row = GridModel::FirstDayRow; row < GridModel::RowCount; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            grid.setText(column, row, QStringLiteral("c%1r%2").arg(column).arg(row));
    }
    const QByteArray bytes = encodeLines(lines(header, labels, grid));
    ParsedProtocol parsed;
    QCOMPARE(parsed.parse(bytes), std::nullopt);
    QCOMPARE(parsed.lineCount(), LineCount);

    for (int f = 0; f < ProtocolHeader::FieldCount; ++f)
        QCOMPARE(parsed.field(headerPlace(f)), header.values[f]);
    for (int line = 1; line <= LineCount; ++line) {
        const int row = rowOfLine(line);
        if (row < GridModel::RowCount) {
            for (int column = 0; column < GridModel::ColumnCount; ++column)
                QCOMPARE(parsed.field(cellField(column), line), grid.text(column, row));
        }
        if (line > HeaderLineCount) {
            QCOMPARE(parsed.fieldCount(line), cellField(GridModel::ColumnCount - 1));
            continue;
        }
        const int field = headerFieldOfLine(line);
        QCOMPARE(parsed.field(GapField, line), QString());
        const QString label = HeaderLabels::hasLabel(field)        ? labels.captions[field]
                              : field == ProtocolHeader::Observer1 ? QStringLiteral("Pozorovatelé:")
                                                                   : QString();
        QCOMPARE(parsed.field(LabelField, line), label);
        QCOMPARE(parsed.fieldCount(line),
                 field < ProtocolHeader::FieldCount ? HeaderValueField : LabelField);
    }
    // The days of the month: day d is the grid's day row d.
    for (int day = 1; day <= 31; ++day) {
        QCOMPARE(parsed.field(cellPlace(GridModel::RColumn, day)),
                 grid.text(GridModel::RColumn, GridModel::FirstDayRow + day - 1));
    }
}

void TestProtocolCodec::prefixOfALargeFile_data() {
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("brokenAfterThePrefix");
    QTest::addColumn<bool>("protocol");
    QTest::newRow("Windows-1250") << false << false << true;
    QTest::newRow("UTF-8, read whole") << true << false << true;
    // Only the whole file shows that it is no UTF-8: in Windows-1250 its
    // caption row is no protocol's.
    QTest::newRow("UTF-8 but for a byte past the prefix") << true << true << false;
}

void TestProtocolCodec::prefixOfALargeFile() {
    QFETCH(bool, utf8);
    QFETCH(bool, brokenAfterThePrefix);
    QFETCH(bool, protocol);
    // Lines at the bound after the protocol's 37 make the file larger than
    // the start-up's prefix; no reader takes them, but none refuses them.
    QByteArray bytes = protocolfiles::bytes(observedMonth());
    for (int line = 38; line <= 60; ++line)
        bytes += QByteArray(MaxLineBytes, 'r') + "\r\n";
    if (utf8)
        bytes = asUtf8(bytes);
    if (brokenAfterThePrefix)
        bytes += "\x9e;\r\n";
    const qsizetype prefix = protocolPrefixBytes(ProtocolHeader::FieldCount);
    QVERIFY(bytes.size() > prefix);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    QVERIFY(writeBytes(path, bytes));

    ProtocolReader whole;
    ProtocolReader start;
    const std::optional<ProtocolRefusal> wholeRefusal = whole.load(path);
    const std::optional<ProtocolRefusal> startRefusal =
        start.loadStart(path, ProtocolHeader::FieldCount);
    QCOMPARE(!wholeRefusal.has_value(), protocol);
    QCOMPARE(!startRefusal.has_value(), protocol);
    if (!protocol) {
        QCOMPARE(startRefusal->reason, wholeRefusal->reason);
        return;
    }
    QCOMPARE(start.parsed().encoding(), whole.parsed().encoding());
    QCOMPARE(start.parsed().encoding(), utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1250);
    QCOMPARE(start.parsed().lineCount(), ProtocolHeader::FieldCount);
    QCOMPARE(restoredHeader(start.parsed()).values, restoredHeader(whole.parsed()).values);
    QCOMPARE(restoredHeader(start.parsed())[ProtocolHeader::StationName],
             QString::fromUtf8("Lidová hvězdárna Žďárek"));
}

QTEST_GUILESS_MAIN(TestProtocolCodec)
#include "tst_protocolcodec.moc"
