// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page is laid out in a design space 4800 units wide that is stretched to
// the printable width of the page. The factor is kept at single precision, and
// every coordinate, font size and pen width goes through scaleToPage.
class PageScale {
public:
    static constexpr int DesignWidth = 4800;

    // The scale for a page whose printable width is pageWidth device pixels.
    explicit PageScale(int pageWidth);

    float factor() const { return m_factor; }

    // designValue × factor, the product formed exactly and rounded to the
    // nearest integer, ties to the even one.
    int scaleToPage(int designValue) const;

private:
    float m_factor;
};
