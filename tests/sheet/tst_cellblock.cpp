// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks of cells as spreadsheets put them on the clipboard: read from the
// clipboard's text, and written so that a spreadsheet reads them back.
#include "sheet/cellblock.h"

#include <QTest>

class TestCellBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsed_data();
    void parsed();
    void writtenAndReadBack_data();
    void writtenAndReadBack();
};

void TestCellBlock::parsed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellBlock>("block");
    QTest::newRow("one value") << "12" << CellBlock{{"12"}};
    QTest::newRow("one value with its line end") << "12\n" << CellBlock{{"12"}};
    QTest::newRow("rows with LF") << "1\t2\n3\t4\n" << CellBlock{{"1", "2"}, {"3", "4"}};
    QTest::newRow("rows with CR LF") << "1\t2\r\n3\t4\r\n" << CellBlock{{"1", "2"}, {"3", "4"}};
    QTest::newRow("last row without a line end") << "1\t2\n3" << CellBlock{{"1", "2"}, {"3"}};
    QTest::newRow("empty cells") << "1\t\t3\n\t\n" << CellBlock{{"1", "", "3"}, {"", ""}};
    QTest::newRow("an empty row between") << "a\n\nb" << CellBlock{{"a"}, {""}, {"b"}};
    QTest::newRow("one empty cell") << "\n" << CellBlock{{""}};
    QTest::newRow("only the first line end is dropped") << "5\n\n" << CellBlock{{"5"}, {""}};
    QTest::newRow("a quoted cell with a tab") << "\"x\ty\"\tz" << CellBlock{{"x\ty", "z"}};
    QTest::newRow("a quoted cell with a line end") << "\"řádek 1\r\nřádek 2\"\t7\r\n"
                                                   << CellBlock{{"řádek 1\r\nřádek 2", "7"}};
    QTest::newRow("doubled quotes") << "\"a \"\"b\"\"\"" << CellBlock{{"a \"b\""}};
    QTest::newRow("a quote that quotes nothing")
        << "\"pěkně\" jasno\t1" << CellBlock{{"\"pěkně\" jasno", "1"}};
    QTest::newRow("a quote never closed") << "\"a\n1" << CellBlock{{"\"a"}, {"1"}};
    QTest::newRow("a lone CR stays in its cell") << "1\r2" << CellBlock{{"1\r2"}};
    QTest::newRow("nothing") << "" << CellBlock{};
}

void TestCellBlock::parsed() {
    QFETCH(QString, text);
    QFETCH(CellBlock, block);
    QCOMPARE(parseCellBlock(text), block);
}

void TestCellBlock::writtenAndReadBack_data() {
    QTest::addColumn<CellBlock>("block");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain cells") << CellBlock{{"1", ""}, {"3", "4"}} << "\n"
                                 << "1\t\n3\t4\n";
    QTest::newRow("Windows line ends") << CellBlock{{"1", "2"}, {"", "4"}} << "\r\n"
                                       << "1\t2\r\n\t4\r\n";
    QTest::newRow("a remark with a tab and a quote")
        << CellBlock{{"a\tb", "\"c\" d", "e \"f\""}} << "\n"
        << "\"a\tb\"\t\"\"\"c\"\" d\"\te \"f\"\n";
    QTest::newRow("a remark of two lines") << CellBlock{{"x\ny"}} << "\r\n"
                                           << "\"x\ny\"\r\n";
}

void TestCellBlock::writtenAndReadBack() {
    QFETCH(CellBlock, block);
    QFETCH(QString, lineEnd);
    QFETCH(QString, text);
    QCOMPARE(cellBlockText(block, lineEnd), text);
    QCOMPARE(parseCellBlock(text), block);
}

QTEST_GUILESS_MAIN(TestCellBlock)
#include "tst_cellblock.moc"
