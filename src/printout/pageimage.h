// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

struct PageContent;

// The page image is drawn at the display's resolution, whatever the printer's.
constexpr int PageImageDotsPerInch = 96;

// The protocol page as a picture as large as the printer's page (pageSize in
// device pixels): an 8-bit indexed image with a 256-entry grey palette, black
// on white. Each picture starts white, so nothing of an earlier export can show
// through. Throws ProtokolError when the picture cannot be made.
QImage renderPageImage(const QSize &pageSize, const PageContent &content);

// Saves the picture as an 8-bit Windows bitmap, replacing a file of that name.
// A failed save throws ProtokolError and leaves an earlier file as it was.
void savePageImage(const QImage &image, const QString &path);
