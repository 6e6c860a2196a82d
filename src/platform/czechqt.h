// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes Qt's own texts Czech like the rest of the program: the translation of
// Qt's dialogs and buttons and of its wording of the system's errors ("No
// space left on device"), and Czech as the default locale, which names file
// types and formats what Qt's dialogs show. The protocol's numbers never go
// through QLocale; they keep their own rules. Call once the application
// object exists; an application object made after an earlier one was
// destroyed needs the call again.
void useCzechForQt();
