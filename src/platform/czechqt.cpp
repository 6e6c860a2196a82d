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
    // Kept by the application for the rest of the run.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
