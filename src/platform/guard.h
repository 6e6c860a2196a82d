// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"
#include "platform/error.h"

#include <exception>
#include <optional>
#include <utility>

// What a failed handler reports, with its full stop: nothing when the
// handler ran to its end.
template <typename Handler> std::optional<QString> failureOf(Handler &&handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return std::nullopt;
    } catch (const ProtokolError &e) {
        return errorReportText(e.message());
    } catch (const std::exception &e) {
        return errorReportText(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return errorReportText(QStringLiteral("Neznámá chyba"));
    }
}

// Every handler is entered through here. An error ends the handler and is
// shown in the error box; nothing is thrown into Qt's event loop.
template <typename Handler> void runGuarded(Dialogs &dialogs, Handler &&handler) noexcept {
    if (const std::optional<QString> failure = failureOf(std::forward<Handler>(handler)))
        dialogs.error(*failure);
}
