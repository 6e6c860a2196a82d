// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bundledfonts.h"

#ifdef PROTOKOL_BUNDLED_FONTS
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#endif

void useBundledFonts() {
#ifdef PROTOKOL_BUNDLED_FONTS
    // Fonts are added to the font database of the window system, which
    // comes with the application object.
    static bool added = false;
    if (added || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    added = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
#endif
}
