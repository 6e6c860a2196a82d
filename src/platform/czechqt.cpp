// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/czechqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString TranslatorName = QStringLiteral("ProtokolQtCzech");
} // namespace

void useCzechForQt() {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly))
        return;
    // Kept by the application for the rest of the run. The copy built into
    // the program comes first; the system's serves a build made without it.
    auto *translator = new QTranslator(app);
    translator->setObjectName(TranslatorName);
    if (translator->load(QStringLiteral(":/i18n/qtbase_cs.qm")) ||
        translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
