// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <optional>

// The page objects of a PDF, not counting the page tree ("/Type /Pages").
inline qsizetype pdfPageCount(const QByteArray &pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return QString::fromLatin1(pdf).count(page);
}

// The text of a PDF file as pdftotext reads it out (the letters a reader of
// the file can copy); nothing when pdftotext is not installed.
inline std::optional<QString> pdfText(const QString &path) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdftotext,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The document title of a PDF file as pdfinfo reads it out of the document's
// information (what a reader shows in its title bar); empty when there is
// none, nothing when pdfinfo is not installed.
inline std::optional<QString> pdfTitle(const QString &path) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdfinfo, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    process.waitForFinished(60000);
    static const QRegularExpression title(QStringLiteral("^Title:[ \\t]*(.*)$"),
                                          QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1);
}

// The first page of a PDF file as pdftoppm draws it in grey at the resolution
// given: what a reader of the file sees. Nothing when pdftoppm is not
// installed; a null image when it could not draw the file. The picture is
// made beside the file and removed.
inline std::optional<QImage> pdfPageImage(const QString &path, int dotsPerInch) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return std::nullopt;
    const QString picture = path + QStringLiteral("-page");
    QProcess process;
    process.start(pdftoppm, {QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                             QStringLiteral("-r"), QString::number(dotsPerInch), path, picture});
    process.waitForFinished(60000);
    const QImage page(picture + QStringLiteral(".pgm"));
    QFile::remove(picture + QStringLiteral(".pgm"));
    return page;
}

// A word on a PDF page as pdftotext places it: its box in points from the
// page's top-left corner.
struct PdfWord {
    QRectF box;
    QString text;
};

// The words of a PDF file's pages with their boxes, as pdftotext -bbox reads
// them out; nothing when pdftotext is not installed.
inline std::optional<QList<PdfWord>> pdfWords(const QString &path) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    const QString page = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({QRectF(topLeft, bottomRight), text});
    }
    return words;
}
