// SPDX-License-Identifier: GPL-3.0-or-later
// The page written out: a picture in memory, an 8-bit bitmap file, a
// failed save, and the PDF page with its title.
#include "printouttest.h"

#include "common/files.h"
#include "common/pdf.h"
#include "common/tempfolder.h"
#include "platform/error.h"
#include "printout/pageimage.h"
#include "printout/pagepdf.h"
#include "printout/pagescale.h"
#include "printout/protocolpage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

class TestPageOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void pageImage_data();
    void pageImage();
    void savedImageIsEightBitBitmap_data();
    void savedImageIsEightBitBitmap();
    void failedSaveThrows();

    void pdfPageNeedsNoTemporaryFolder();
    void pdfPageHasTheTitle_data();
    void pdfPageHasTheTitle();
};

void TestPageOutput::initTestCase() {
    // A 600-dpi page read back from its file is larger than the reader's
    // default guard allows.
    QImageReader::setAllocationLimit(512);
}

void TestPageOutput::pageImage_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::newRow("A4 at 150 dpi") << QSize(1240, 1754);
    QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016);
}

void TestPageOutput::pageImage() {
    QFETCH(QSize, pageSize);
    GridModel grid;
    fillDistinct(grid);
    const ProtocolHeader header = sampleHeader();
    const QImage image = renderPageImage(pageSize, {FormHeaderLabels, header, grid});

    QCOMPARE(image.size(), pageSize);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 256);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(image.color(i), qRgb(i, i, i));

    const PageScale scale(pageSize.width());
    // A vertical rule and the heavy rule above the sums are pure black.
    QCOMPARE(image.pixelIndex(scale.scaleToPage(170), scale.scaleToPage(4000)), 0);
    QCOMPARE(image.pixelIndex(scale.scaleToPage(3000), scale.scaleToPage(6125)), 0);
    // Below the table nothing is drawn: the picture starts white.
    for (int y = scale.scaleToPage(6375) + 3; y < pageSize.height(); ++y)
        for (int x = 0; x < pageSize.width(); ++x)
            if (image.pixelIndex(x, y) != 255)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not white").arg(x).arg(y)));
}

void TestPageOutput::savedImageIsEightBitBitmap_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::newRow("A4 at 150 dpi") << QSize(1240, 1754);
    QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016);
}

void TestPageOutput::savedImageIsEightBitBitmap() {
    QFETCH(QSize, pageSize);
    TEMP_FOLDER(dir);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    GridModel grid;
    fillDistinct(grid);
    const ProtocolHeader header = sampleHeader();
    const QImage image = renderPageImage(pageSize, {FormHeaderLabels, header, grid});

    // An older file of that name is replaced without a question.
    const QString path = dir.filePath(" OBR.bmp");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    savePageImage(image, " OBR.bmp");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // One byte a pixel, rows padded to four bytes, after the header and palette.
    const qsizetype pixelBytes = qsizetype((pageSize.width() + 3) / 4 * 4) * pageSize.height();
    QCOMPARE(bytes.size(), qFromLittleEndian<quint32>(data + 10) + pixelBytes);
    QCOMPARE(qFromLittleEndian<qint32>(data + 18), pageSize.width());
    QCOMPARE(qAbs(qFromLittleEndian<qint32>(data + 22)), pageSize.height());
    QCOMPARE(qFromLittleEndian<quint16>(data + 28), quint16(8)); // bits per pixel
    QCOMPARE(qFromLittleEndian<quint32>(data + 30), quint32(0)); // uncompressed
    const quint32 paletteSize = qFromLittleEndian<quint32>(data + 46);
    QVERIFY2(paletteSize == 256 || paletteSize == 0, "a palette of 256 colours"); // 0: 2^8

    QImageReader reader(path);
    const QImage readBack = reader.read();
    QVERIFY2(!readBack.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(readBack.format(), QImage::Format_Indexed8);
    QCOMPARE(readBack.colorCount(), 256);
    QCOMPARE(readBack.color(0), qRgb(0, 0, 0));
    QCOMPARE(readBack.color(255), qRgb(255, 255, 255));
    QCOMPARE(readBack, image);
}

void TestPageOutput::failedSaveThrows() {
    TEMP_FOLDER(dir);
    QImage image(40, 30, QImage::Format_Indexed8);
    image.setColorCount(256);
    image.fill(255);
    const QString path = dir.filePath("chybí/ OBR.bmp");
    try {
        savePageImage(image, path);
        QFAIL("saving into a missing directory did not fail");
    } catch (const ProtokolError &e) {
        QCOMPARE(e.message(), "Obrázek stránky nelze uložit do souboru „" + path + "“");
    }
    QVERIFY(!QFile::exists(path));
}

// The PDF page is made in memory: a temporary folder where nothing can be
// made (a file stands in its place) changes nothing.
void TestPageOutput::pdfPageNeedsNoTemporaryFolder() {
    TEMP_FOLDER(dir);
    const QString notAFolder = dir.filePath(QStringLiteral("soubor"));
    QVERIFY(writeBytes(notAFolder, "x"));
    const TemporaryFolderAt temporaryFolder(notAFolder);
    QTemporaryFile probe;
    QVERIFY2(!probe.open(), "the temporary folder is still usable");

    GridModel grid;
    fillDistinct(grid);
    const QByteArray pdf = renderPagePdf({FormHeaderLabels, sampleHeader(), grid},
                                         QStringLiteral("Protokol 202403_042"));

    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPageCount(pdf), 1);
    // An A4 page: 210 mm × 297 mm, in whole points as Qt writes it.
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[0 0 (\\d+(?:\\.\\d+)?) (\\d+(?:\\.\\d+)?)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    QVERIFY(box.hasMatch());
    QCOMPARE(qRound(box.captured(1).toDouble()), 595);
    QCOMPARE(qRound(box.captured(2).toDouble()), 842);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("soubor")});

    const QString path = dir.filePath(QStringLiteral("protokol.pdf"));
    QVERIFY(writeBytes(path, pdf));
    const std::optional<QString> text = pdfText(path);
    if (!text)
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");
    for (const QString &expected : {QStringLiteral("Protokol o zakreslování slunečních skvrn"),
                                    QStringLiteral("Hvězdárna Úpice"),
                                    QStringLiteral("Projekcí na 25 cm"), QStringLiteral("16:21")})
        QVERIFY2(text->contains(expected),
                 qPrintable(expected + QStringLiteral(" not in: ") + *text));
}

void TestPageOutput::pdfPageHasTheTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("digits") << QStringLiteral("Protokol 202303_034");
    QTest::newRow("Czech letters") << QStringLiteral("Protokol 201902_Žďár");
}

void TestPageOutput::pdfPageHasTheTitle() {
    QFETCH(QString, title);
    GridModel grid;
    fillDistinct(grid);
    const QByteArray pdf = renderPagePdf({FormHeaderLabels, sampleHeader(), grid}, title);
    TEMP_FOLDER(dir);
    const QString path = dir.filePath(QStringLiteral("protokol.pdf"));
    QVERIFY(writeBytes(path, pdf));
    const std::optional<QString> read = pdfTitle(path);
    if (!read)
        QSKIP("pdfinfo is not installed (Debian package poppler-utils)");
    QCOMPARE(*read, title);
}

// Text cannot be measured or painted without the font database, which needs a
// QGuiApplication: QTEST_MAIN makes one here (this target has no widgets).
QTEST_MAIN(TestPageOutput)
#include "tst_printout_output.moc"
