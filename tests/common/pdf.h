#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The page objects of a PDF, not counting the page tree ("/Type /Pages").
inline qsizetype pdfPageCount(const QByteArray &pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return QString::fromLatin1(pdf).count(page);
}
