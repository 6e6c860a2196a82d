// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout/pagescale.h"

#include <cmath>
#include <limits>

// The quotient of two integers below 2^24 in single precision is the
// single-precision value nearest the exact quotient.
PageScale::PageScale(int pageWidth)
    : m_factor(static_cast<float>(pageWidth) / static_cast<float>(DesignWidth)) {}

int PageScale::scaleToPage(int designValue) const {
    // A float has a 24-bit mantissa, so the product with any design value
    // below 2^29 fits a double's 53 bits exactly: no rounding before ours.
    const double product = static_cast<double>(designValue) * static_cast<double>(m_factor);
    // Rounded here rather than by the floating-point environment, so that a
    // changed rounding mode cannot move a rule by a pixel.
    const double below = std::floor(product);
    const double fraction = product - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (rounded < lowest)
        return std::numeric_limits<int>::min();
    if (rounded > highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
