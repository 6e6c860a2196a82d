// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct PageContent;

// The resolution every printed page is made at, on a printer as in a PDF
// file: Qt hands printers a PDF too, at 1200 dpi unless told otherwise, and
// the page scales its fonts with its width in pixels.
constexpr int PrintDotsPerInch = 600;

// The printed sheet as the bytes of a one-page PDF file: A4 with margins of
// 10 points, as Qt's printer makes a PDF, the text as text, with the title
// given in the document's information (what a PDF reader shows in its title
// bar). It is made in memory, with no file anywhere, not even in the
// temporary folder, so that a file is replaced with it only once it is whole.
// Throws ProtokolError when the page cannot be made.
QByteArray renderPagePdf(const PageContent &content, const QString &title);
