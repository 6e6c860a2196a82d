#include "platform/czechqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void useCzechForQt() {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Kept by the application for the rest of the run. The copy built into
    // the program comes first; the system's serves a build made without it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/i18n/qtbase_cs.qm")) ||
        translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
