// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "protocol/protocolsheet.h"

class Canvas;
class PageScale;

// What the page shows, taken from the form at the moment it is drawn: the
// captions of its header labels, the twenty header fields and the grid, whose
// result rows the form has just refreshed.
struct PageContent {
    HeaderLabels labels;
    ProtocolHeader header;
    const GridModel &grid;
};
// The page of the protocol being edited.
PageContent pageContent(const ProtocolSheet &sheet);

// The printed sheet and the page image are one drawing with a handful of
// differences: the image measures its fonts at 96 dpi and so takes much larger
// sizes, pads the instrument line differently, leaves the result rows
// left-aligned and draws a heavy rule above the "Suma" row.
enum class PageVariant { PrintedSheet, PageImage };

// Draws the whole page: all texts first, then the rules, so that the rules lie
// over the texts' white backgrounds. Every text stays inside its cell of the
// table, or on its header line before the next text and the page's edge: one
// that does not fit its designed place is moved aside, drawn smaller or, as a
// last resort, cut with "…". The remark column runs on to the printable edge,
// and a remark may take two lines of its row. Sets the canvas's font name,
// colour and size and its pen colour; leaves its pen width as it found it.
void drawProtocolPage(Canvas &canvas, const PageScale &scale, PageVariant variant,
                      const PageContent &content);
