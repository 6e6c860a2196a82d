// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"
#include "common/formfixture.h"
#include "common/gridfill.h"
#include "common/pdf.h"
#include "common/tempfolder.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

namespace {

// Rows 34 and 35 as the grid holds them.
QStringList resultRows(FormFixture &fx) {
    // Row by row, column 0 included: first all the cells of row 34, then those of row 35. Two such
    // lists taken before and after a click are equal only if no cell of either row has changed.
    QStringList rows;
    for (int row = GridModel::SumRow; row <= GridModel::AverageRow; ++row) {
        for (int column = 0; column < GridModel::ColumnCount; ++column)
            rows << fx.cell(column, row);
    }
    return rows;
}

// The printed days carry a remark, so that the page shows one.
const QString Remark = QStringLiteral("slabý opar");

// The dialogs of the fixture are recorded as text, with their kind in front. "question: " marks a
// yes/no box, whose reply a test puts into answers before it clicks.
const QString NoPrinterQuestion =
    QStringLiteral("question: Není nastavena žádná tiskárna. Uložit protokol jako PDF?");

// The save dialog as the PDF button opens it for a fresh form's header.
QString saveDialog(const TForm1 &form) {
    // The recorded text joins the file filter, the folder and the suggested name with "|". It
    // holds only while a test leaves the header's month and year alone; a changed Edit1 does not
    // alter the suggested name.
    return QStringLiteral("save: Soubory PDF|*.pdf|%1|201801_000.pdf").arg(form.protocolFolder());
}

// The page's texts that show it is this protocol, Czech letters included.
void checkPageText(const QString &path) {
    // The caller must have filled the grid with fillThreeDays() and Remark and set Edit1 to
    // "Hvězdárna Žďár" before the page was made, since those texts are looked for here.
    const std::optional<QString> text = pdfText(path);
    // No value means that the tool is missing, which skips the check. A page without text still
    // yields a value and fails below.
    if (!text)
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");
    // "N=3" stands in the sum row, so finding it on the page also shows that the sums were made
    // before the page was drawn.
    for (const QString &expected :
         {QStringLiteral("Protokol o zakreslování slunečních skvrn"), Remark,
          QStringLiteral("Hvězdárna Žďár"), QStringLiteral("N=3")})
        QVERIFY2(text->contains(expected),
                 qPrintable(expected + QStringLiteral(" not in: ") + *text));
}

// The saved page's title, which a PDF reader shows: the protocol's name.
void checkTitle(const QString &path, const QString &expected) {
    const std::optional<QString> title = pdfTitle(path);
    if (!title)
        QSKIP("pdfinfo is not installed (Debian package poppler-utils)");
    QCOMPARE(*title, expected);
}

// An error box instead of the question: the page image reports a missing printer this way, while
// "Tisk" offers a PDF.
const QString NoPrinterError = QStringLiteral(
    "error: Tiskárna „no such printer“ není k dispozici, protokol nelze vytisknout.");

} // namespace

class TestFormPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsFreshSumsToPdf();
    void noPrinterChangesNothing();
    void noPrinterOffersPdf();
    void pdfButtonSavesThePage();
    void refusedReplacementKeepsTheOldPdf();
    void failedPdfWriteLeavesNoFile();
    void summationFailurePrintsNothing_data();
    void summationFailurePrintsNothing();
    void pageImageInProtocolFolder();
    void pageImageWithoutPrinter();
    void stationListConverted();
    void stationListMissing();
};

void TestFormPrint::printsFreshSumsToPdf() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    // Never summed: the current cell is in the day rows.
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, 10);
    // Empty before the click, so the 6 found there afterwards can only come from the sums that
    // printing made.
    QCOMPARE(fx.cell(3, 34), QString());
    const QString pdf = fx.path(QStringLiteral("protokol.pdf"));
    // The printer has to be in place before the click. This one writes the job into a file, so the
    // test needs no print queue.
    fx.form->setPrinter(PrinterService::pdfFile(pdf));
    control<QPushButton>(fx.form, "Tiskb")->click();
    QVERIFY(fx.dialogs->shown.isEmpty());

    const QByteArray bytes = readBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // Trimmed first, because a line end may follow the closing mark.
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPageCount(bytes), 1);
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), int(GridModel::SumRow));
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));
    // The average counts only the days with a value in the column: the sum 6 over two such days
    // gives 3,0, where all three days would give 2,0.
    QCOMPARE(fx.cell(3, 35), QStringLiteral("3,0"));
    QCOMPARE(fx.cell(4, 34), QStringLiteral("0"));
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=3"));
    // Three observation days in a month of 31: 3 / 31 = 0.0968, shown as 9,7%.
    QCOMPARE(fx.cell(16, 35), QStringLiteral("9,7%"));
}

void TestFormPrint::noPrinterChangesNothing() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    markResultRows(fx.cells());
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, 10);
    // Taken after the marks are set, so that a summation or a clearing of the two rows would show
    // as a difference.
    const QStringList before = resultRows(fx);
    fx.form->setPrinter(PrinterService::namedPrinter(QStringLiteral("no such printer")));
    // "Ne" to saving the page as a PDF instead.
    fx.dialogs->answers = {false};
    control<QPushButton>(fx.form, "Tiskb")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{NoPrinterQuestion});
    QCOMPARE(resultRows(fx), before);
    // A successful print moves the selection to the sum row. Here it has to stay in row 10, where
    // setCurrentCell(column, row) put it.
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), 10);
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormPrint::noPrinterOffersPdf() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    control<QLineEdit>(fx.form, "Edit1")->setText(QStringLiteral("Hvězdárna Žďár"));
    fx.form->setPrinter(PrinterService::namedPrinter(QStringLiteral("no such printer")));
    const QString pdf = fx.path(QStringLiteral("201801_000.pdf"));
    // Both replies have to be set before the click, as the question and the save dialog come up
    // while click() is still running.
    fx.dialogs->answers = {true};
    fx.dialogs->saveChoices = {pdf};
    control<QPushButton>(fx.form, "Tiskb")->click();
    // The order counts: first the question, then the save dialog that the "yes" leads to.
    QCOMPARE(fx.dialogs->shown, (QStringList{NoPrinterQuestion, saveDialog(*fx.form)}));
    const QByteArray bytes = readBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(pdfPageCount(bytes), 1);
    checkTitle(pdf, QStringLiteral("Protokol 201801_000"));
    checkPageText(pdf);
}

void TestFormPrint::pdfButtonSavesThePage() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    control<QLineEdit>(fx.form, "Edit1")->setText(QStringLiteral("Hvězdárna Žďár"));
    // Never summed: the button makes the sums as "Tisk" does.
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, 10);
    const QString pdf = fx.path(QStringLiteral("odeslat/201801_000.pdf"));
    // The folder is made beforehand; the saving is not expected to create it.
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("odeslat")));
    fx.dialogs->saveChoices = {pdf};
    control<QPushButton>(fx.form, "PdfButton")->click();
    // Only the save dialog appears. The question about a missing printer belongs to "Tisk", not to
    // this button.
    QCOMPARE(fx.dialogs->shown, QStringList{saveDialog(*fx.form)});
    QCOMPARE(fx.cell(16, 34), QStringLiteral("N=3"));
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), int(GridModel::SumRow));
    const QByteArray bytes = readBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPageCount(bytes), 1);
    checkTitle(pdf, QStringLiteral("Protokol 201801_000"));
    checkPageText(pdf);
    // Nothing else is left behind, neither here nor beside the file.
    QCOMPARE(entries(fx.path(QStringLiteral("odeslat"))),
             QStringList{QStringLiteral("201801_000.pdf")});
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral("odeslat")});
}

void TestFormPrint::refusedReplacementKeepsTheOldPdf() {
    FormFixture fx;
    QVERIFY(fx.start());
    const QString pdf = fx.path(QStringLiteral("201801_000.pdf"));
    // Short bytes that no real page would equal, so even a rewritten file of the same name would
    // be noticed.
    const QByteArray earlier("%PDF-1.4 earlier page\n%%EOF\n");
    QVERIFY(writeBytes(pdf, earlier));
    // The dialog asked before replacing; "Ne" there and the dialog cancelled.
    fx.dialogs->saveChoices = {std::nullopt};
    control<QPushButton>(fx.form, "PdfButton")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{saveDialog(*fx.form)});
    QCOMPARE(readBytes(pdf), earlier);
}

void TestFormPrint::failedPdfWriteLeavesNoFile() {
    FormFixture fx;
    QVERIFY(fx.start());
    // A file stands where the folder of the chosen path would be: nothing can
    // be written there, not even by root.
    QVERIFY(writeBytes(fx.path(QStringLiteral("soubor")), "x"));
    const QString pdf = fx.path(QStringLiteral("soubor/201801_000.pdf"));
    fx.dialogs->saveChoices = {pdf};
    control<QPushButton>(fx.form, "PdfButton")->click();
    // The save dialog and then the error. This check also guards the access to shown[1], because a
    // failed QCOMPARE leaves the test.
    QCOMPARE(fx.dialogs->shown.size(), 2);
    // Only the beginning is compared: the reason that follows the colon comes from the system and
    // may differ.
    QVERIFY2(
        fx.dialogs->shown[1].startsWith(
            QStringLiteral("error: Soubor „%1“ nelze zapsat: ").arg(QDir::toNativeSeparators(pdf))),
        qPrintable(fx.dialogs->shown[1]));
    // Neither a partial nor a temporary file may remain, and the file that blocks the path keeps
    // its content.
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral("soubor")});
    QCOMPARE(readBytes(fx.path(QStringLiteral("soubor"))), QByteArray("x"));
}

// QtTest calls this before the test of the same name and runs that test once for each row. The
// column's name and type must match the QFETCH there.
void TestFormPrint::summationFailurePrintsNothing_data() {
    QTest::addColumn<QByteArray>("earlier"); // empty: no file at the path before
    QTest::newRow("no earlier file") << QByteArray();
    // The job never begins, so not even an earlier file there is touched.
    QTest::newRow("earlier file stays") << QByteArray("%PDF-1.4 earlier page\n%%EOF\n");
}

void TestFormPrint::summationFailurePrintsNothing() {
    QFETCH(QByteArray, earlier);
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    // Row 3 is day 2. The sums take whole numbers, so "2.5" makes the summation fail before
    // anything is printed.
    fx.cells().setText(7, 3, QStringLiteral("2.5"));
    markResultRows(fx.cells());
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, 10);
    const QStringList before = resultRows(fx);
    const QString pdf = fx.path(QStringLiteral("protokol.pdf"));
    if (!earlier.isEmpty())
        QVERIFY(writeBytes(pdf, earlier));
    fx.form->setPrinter(PrinterService::pdfFile(pdf));
    control<QPushButton>(fx.form, "Tiskb")->click();
    QCOMPARE(fx.dialogs->shown,
             QStringList{QStringLiteral("error: '2.5' is not a valid integer value.")});
    // The two rows stay whole, including the columns whose own values could be summed: a failure
    // leaves no half-made result.
    QCOMPARE(resultRows(fx), before);
    if (earlier.isEmpty()) {
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(entries(fx.dir.path()), QStringList{});
    } else {
        QCOMPARE(readBytes(pdf), earlier);
    }
}

void TestFormPrint::pageImageInProtocolFolder() {
    FormFixture fx;
    QVERIFY(fx.start());
    fillThreeDays(fx.cells(), Remark);
    control<StringGrid>(fx.form, "StringGrid1")->setCurrentCell(3, 10);
    const PrinterService printer = PrinterService::pdfFile(fx.path(QStringLiteral("p.pdf")));
    const QSize page = printer.pageSize();
    fx.form->setPrinter(printer);
    QVERIFY(!control<QPushButton>(fx.form, "Button5")->isVisible());
    control<QPushButton>(fx.form, "Button5")->click();
    QVERIFY(fx.dialogs->shown.isEmpty());
    // Only the picture is written: no print job ran for it.
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral(" OBR.bmp")});

    const QByteArray bmp = readBytes(fx.path(QStringLiteral(" OBR.bmp")));
    QVERIFY(bmp.size() > 54);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    const auto *header = reinterpret_cast<const uchar *>(bmp.constData());
    QCOMPARE(qFromLittleEndian<qint32>(header + 18), page.width());
    QCOMPARE(qAbs(qFromLittleEndian<qint32>(header + 22)), page.height());
    QCOMPARE(qFromLittleEndian<quint16>(header + 28), quint16(8));
    const QImage image(fx.path(QStringLiteral(" OBR.bmp")));
    QCOMPARE(image.size(), page);
    QCOMPARE(control<StringGrid>(fx.form, "StringGrid1")->currentRow(), int(GridModel::SumRow));
    QCOMPARE(fx.cell(3, 34), QStringLiteral("6"));

    // The process's current directory may move (as the open dialog may move
    // it): the picture stays in the protocol folder, beside the protocols.
    TEMP_FOLDER(other);
    QVERIFY(QFile::remove(fx.path(QStringLiteral(" OBR.bmp"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(other.path()));
    control<QPushButton>(fx.form, "Button5")->click();
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(fx.dialogs->shown.isEmpty());
    QCOMPARE(entries(other.path()), QStringList{});
    QCOMPARE(entries(fx.dir.path()), QStringList{QStringLiteral(" OBR.bmp")});
    QCOMPARE(fx.form->protocolFolder(), fx.dir.path());
    QCOMPARE(QImage(fx.path(QStringLiteral(" OBR.bmp"))).size(), page);
}

void TestFormPrint::pageImageWithoutPrinter() {
    FormFixture fx;
    QVERIFY(fx.start());
    fx.form->setPrinter(PrinterService::namedPrinter(QStringLiteral("no such printer")));
    control<QPushButton>(fx.form, "Button5")->click();
    QCOMPARE(fx.dialogs->shown, QStringList{NoPrinterError});
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

void TestFormPrint::stationListConverted() {
    // Pair 1 with a code, pair 2 with a code line too short for one, pair 3
    // without a label, pair 4 with blanks around its label; the last line
    // has no line end.
    const QByteArray stationList("   07xyz\r\n"
                                 "Hv\xeczd\xe1rna Ond\xf8"
                                 "ejov\r\n"
                                 "ab\r\n"
                                 "Praha 'Pet\xf8\xedn'\r\n"
                                 "   05\r\n"
                                 "\r\n"
                                 "---12x\r\n"
                                 "  Brno  ");
    const QByteArray expected("stanice[1,1]:='007';\r\n"
                              "stanice[1,2]:='Hv\xeczd\xe1rna Ond\xf8"
                              "ejov';\r\n"
                              "stanice[2,1]:='0';\r\n"
                              "stanice[2,2]:='Praha 'Pet\xf8\xedn'';\r\n"
                              "stanice[4,1]:='012';\r\n"
                              "stanice[4,2]:='  Brno  ';\r\n");
    FormFixture fx;
    QVERIFY(fx.start());
    QVERIFY(writeBytes(fx.path(QStringLiteral("stanice.txt")), stationList));
    // The tool works in the program's directory, wherever the current one is.
    TEMP_FOLDER(other);
    QVERIFY(QDir::setCurrent(other.path()));
    QVERIFY(!control<QPushButton>(fx.form, "Button3")->isVisible());
    control<QPushButton>(fx.form, "Button3")->click();
    QVERIFY(fx.dialogs->shown.isEmpty());
    QCOMPARE(readBytes(fx.path(QStringLiteral("STAN.txt"))), expected);
    QCOMPARE(entries(other.path()), QStringList{});
}

void TestFormPrint::stationListMissing() {
    FormFixture fx;
    QVERIFY(fx.start());
    control<QPushButton>(fx.form, "Button3")->click();
    QCOMPARE(fx.dialogs->shown.size(), 1);
    // The system's text of the failed open, behind the error box's prefix.
    const QString &shown = fx.dialogs->shown[0];
    // The prefix "error: " has 7 characters, so a size above 9 asks for at least three characters
    // of actual message.
    QVERIFY2(shown.startsWith(QStringLiteral("error: ")) && shown.size() > 9, qPrintable(shown));
    // The output must not be created when the input cannot be opened, not even as an empty file.
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("STAN.txt"))));
    QCOMPARE(entries(fx.dir.path()), QStringList{});
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that the program does not link.
QTEST_MAIN(TestFormPrint)
#include "tst_form_print.moc"
