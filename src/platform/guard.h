// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"
#include "platform/error.h"

#include <exception>
#include <utility>

// Every handler is entered through here. An error ends the handler and is
// shown in the error box; nothing is thrown into Qt's event loop.
template <typename Handler> void runGuarded(Dialogs &dialogs, Handler &&handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const ProtokolError &e) {
        dialogs.error(errorReportText(e.message()));
    } catch (const std::exception &e) {
        dialogs.error(errorReportText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        dialogs.error(errorReportText(QStringLiteral("Neznámá chyba")));
    }
}
