// SPDX-License-Identifier: GPL-3.0-or-later
// Remarks typed into the form's grid, read back from the printed page: whole
// where the width up to the printable edge holds them, on two lines of their
// row where one does not, and cut only when two lines of the smallest
// readable size do not hold them either.
#include "common/files.h"
#include "common/formfixture.h"
#include "common/pdf.h"
#include "common/typing.h"
#include "printout/printerservice.h"
#include "protocol/gridmodel.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The day whose row carries the remark, and its grid row.
constexpr int Day = 5;
constexpr int Row = Day + 1;

// The page's printable width on the PDF's A4 with margins of 10 points.
constexpr double PageWidthPoints = 595.276;
constexpr double MarginPoints = 10;

void typeRemark(FormFixture &fx, const QString &remark) {
    auto *grid = control<StringGrid>(fx.form, "StringGrid1");
    grid->setFocus();
    grid->setCurrentCell(GridModel::RemarkColumn, Row);
    type(remark);
    key(Qt::Key_Return);
}

// The words of the page between the top of one day's row and the next's,
// found by the day numbers in the first column.
struct RowWords {
    QList<PdfWord> remark; // from the remark column's caption on
    PdfWord caption;       // "Poznámka", at the grid's size
    double top = 0;
    double bottom = 0;
};

std::optional<PdfWord> firstColumnWord(const QList<PdfWord> &words, const QString &text) {
    std::optional<PdfWord> found;
    for (const PdfWord &word : words)
        if (word.text == text && (!found || word.box.left() < found->box.left()))
            found = word;
    return found;
}

// The remark's lines: its words by their rows, left to right.
QList<QStringList> linesOf(QList<PdfWord> words) {
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        if (std::abs(a.box.top() - b.box.top()) > 1)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    QList<QStringList> lines;
    double lineTop = -100;
    for (const PdfWord &word : words) {
        if (std::abs(word.box.top() - lineTop) > 1) {
            lines.append(QStringList());
            lineTop = word.box.top();
        }
        lines.last() << word.text;
    }
    return lines;
}

} // namespace

class TestFormRemarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remarkOnThePrintedPage_data();
    void remarkOnThePrintedPage();
    void remarkOnThePageImage();
};

void TestFormRemarks::remarkOnThePrintedPage_data() {
    QTest::addColumn<QString>("button"); // "Tiskb": the printer (a PDF file); "PdfButton"
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("whole"); // false: cut with "…"
    QTest::addColumn<bool>("smaller");

    const QString twoLines = QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené");
    const QString tooLong =
        QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené; ").repeated(3);
    const QString noBlanks = QStringLiteral("Seeing3/průzračnost2/oblačno/vítr/mlha/opar/rosa");
    for (const char *button : {"Tiskb", "PdfButton"}) {
        QTest::addRow("%s, a short remark", button) << button << "slabý opar" << 1 << true << false;
        QTest::addRow("%s, 21 characters", button)
            << button << "Slabý seeing, oblačno" << 1 << true << false;
        QTest::addRow("%s, two lines", button) << button << twoLines << 2 << true << true;
        QTest::addRow("%s, too long for two lines", button)
            << button << tooLong << 2 << false << true;
        QTest::addRow("%s, no blanks", button) << button << noBlanks << 2 << true << true;
    }
}

// The remark typed into the grid, printed through the form, and its words
// read out of the PDF with their boxes: inside the remark's row, from the
// column's caption up to the printable edge, in one or two lines.
void TestFormRemarks::remarkOnThePrintedPage() {
    QFETCH(QString, button);
    QFETCH(QString, remark);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    QFETCH(bool, smaller);

    FormFixture fx;
    QVERIFY(fx.start());
    typeRemark(fx, remark);
    QCOMPARE(fx.cell(GridModel::RemarkColumn, Row), remark);
    const QString pdf = fx.path(QStringLiteral("protokol.pdf"));
    if (button == QStringLiteral("Tiskb"))
        fx.form->setPrinter(PrinterService::pdfFile(pdf));
    else
        fx.dialogs->saveChoices = {pdf};
    control<QPushButton>(fx.form, qPrintable(button))->click();
    QVERIFY(readBytes(pdf).startsWith("%PDF-"));

    const std::optional<QList<PdfWord>> words = pdfWords(pdf);
    if (!words)
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");
    const std::optional<PdfWord> day = firstColumnWord(*words, QString::number(Day));
    const std::optional<PdfWord> next = firstColumnWord(*words, QString::number(Day + 1));
    const std::optional<PdfWord> caption = firstColumnWord(*words, QStringLiteral("Poznámka"));
    QVERIFY(day && next && caption);
    QList<PdfWord> inRow;
    for (const PdfWord &word : *words)
        if (word.box.left() >= caption->box.left() - 0.5 &&
            word.box.top() >= day->box.top() - 0.5 && word.box.top() < next->box.top() - 0.5)
            inRow << word;
    QVERIFY(!inRow.isEmpty());

    const double rightEdge = PageWidthPoints - MarginPoints;
    // The row's height, from its top to the next row's.
    const double rowHeight = next->box.top() - day->box.top();
    for (const PdfWord &word : inRow) {
        const QString where = QStringLiteral("%1 at %2,%3 – %4,%5")
                                  .arg(word.text)
                                  .arg(word.box.left())
                                  .arg(word.box.top())
                                  .arg(word.box.right())
                                  .arg(word.box.bottom());
        QVERIFY2(word.box.right() <= rightEdge, qPrintable(where));
        QVERIFY2(word.box.bottom() <= next->box.top() + 0.5, qPrintable(where));
        // At 9 points, as the caption; smaller only where it had to be, and
        // never below 6.5 points.
        const double ratio = word.box.height() / caption->box.height();
        if (smaller)
            QVERIFY2(ratio < 0.95 && ratio > 6.5 / 9 - 0.02, qPrintable(where));
        else
            QVERIFY2(std::abs(ratio - 1) < 0.02, qPrintable(where));
    }
    const QList<QStringList> shown = linesOf(inRow);
    QCOMPARE(shown.size(), lines);
    // The remark starts where the caption does, as the design has it; a
    // second line lies about half the row lower.
    double left = rightEdge;
    double firstTop = next->box.top();
    double lastTop = 0;
    for (const PdfWord &word : inRow) {
        left = std::min(left, word.box.left());
        firstTop = std::min(firstTop, word.box.top());
        lastTop = std::max(lastTop, word.box.top());
    }
    QVERIFY2(std::abs(left - caption->box.left()) < 0.5, qPrintable(QString::number(left)));
    if (lines == 2) {
        const double step = (lastTop - firstTop) / rowHeight;
        QVERIFY2(step > 0.4 && step < 0.6, qPrintable(QString::number(step)));
    }
    QStringList lineTexts;
    for (const QStringList &line : shown)
        lineTexts << line.join(u' ');
    const bool blanks = remark.contains(u' ');
    const QString text = lineTexts.join(blanks ? QStringLiteral(" ") : QString());
    if (whole) {
        QCOMPARE(text, remark.trimmed());
    } else {
        QVERIFY2(text.endsWith(u'…'), qPrintable(text));
        QVERIFY2(remark.startsWith(text.chopped(1)), qPrintable(text));
        QVERIFY2(text.size() > 50, qPrintable(text));
    }
}

// The page image carries the remark column up to the printable edge too:
// its frame is drawn there and a long remark reaches past the designed
// border.
void TestFormRemarks::remarkOnThePageImage() {
    FormFixture fx;
    QVERIFY(fx.start());
    typeRemark(fx, QStringLiteral("Slabý seeing, oblačno, skvrny u okraje jen tušené"));
    const PrinterService printer = PrinterService::pdfFile(fx.path(QStringLiteral("p.pdf")));
    const QSize page = printer.pageSize();
    fx.form->setPrinter(printer);
    control<QPushButton>(fx.form, "Button5")->click();
    QVERIFY(fx.dialogs->shown.isEmpty());
    const QImage image(fx.path(QStringLiteral(" OBR.bmp")));
    QCOMPARE(image.size(), page);

    const double scale = page.width() / 4800.0;
    const auto px = [&](int design) { return static_cast<int>(std::lround(design * scale)); };
    const auto inked = [&](int fromX, int toX, int fromY, int toY) {
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const int rowTop = 2000 + 125 * Row;
    // The remark's text beyond the border the column was designed with, on
    // both lines of its row.
    QVERIFY(inked(px(4320), px(4780), px(rowTop) + 3, px(rowTop + 62)));
    QVERIFY(inked(px(3880), px(4780), px(rowTop + 63), px(rowTop + 125) - 2));
    // The border at the printable edge, less the clearance, and nothing
    // beyond it.
    QVERIFY(inked(px(4790) - 1, px(4790) + 2, px(rowTop + 40), px(rowTop + 41)));
    QVERIFY(!inked(px(4790) + 3, page.width(), px(2000), px(6375)));
    // An empty row's remark column: only its rules.
    QVERIFY(!inked(px(3860), px(4780), px(rowTop + 125) + 3, px(rowTop + 250) - 3));
}

QTEST_MAIN(TestFormRemarks)
#include "tst_form_remarks.moc"
