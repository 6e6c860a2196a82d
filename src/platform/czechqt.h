#pragma once

// Makes Qt's own texts Czech like the rest of the program: the translation of
// Qt's dialogs and buttons, and Czech as the default locale, which names file
// types and formats what Qt's dialogs show. The protocol's numbers never go
// through QLocale; they keep their own rules. Call once the application
// object exists.
void useCzechForQt();
