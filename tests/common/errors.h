// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/error.h"

#include <QString>
#include <functional>
#include <optional>

// The message of the ProtokolError the action throws, or nothing if it throws
// none. Any other exception goes on to the test.
inline std::optional<QString> thrownError(const std::function<void()> &action) {
    try {
        action();
    } catch (const ProtokolError &e) {
        return e.message();
    }
    return std::nullopt;
}

// The same as a text to compare with the expected message: "<no error>" when
// the action throws none.
inline QString errorOf(const std::function<void()> &action) {
    return thrownError(action).value_or(QStringLiteral("<no error>"));
}
