// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/czechqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>

namespace {
const QString TranslatorName = QStringLiteral("ProtokolQtCzech");

struct CzechReason {
    int error;
    const char16_t *text;
};

#if defined(Q_OS_UNIX)
// Worded like the system's own reasons, which Qt's translation begins with a
// capital too ("Přístup odepřen").
constexpr CzechReason CzechReasons[] = {
    {ENAMETOOLONG, u"Název souboru je příliš dlouhý"},
    {EROFS, u"Systém souborů je jen pro čtení"},
    {EDQUOT, u"Byla překročena kvóta místa na disku"},
    {EFBIG, u"Soubor je příliš velký"},
    {EPERM, u"Operace není povolena"},
    {EMLINK, u"Příliš mnoho odkazů"},
    {ELOOP, u"Příliš mnoho úrovní symbolických odkazů"},
    {EISDIR, u"Je to složka"},
    {ENOTDIR, u"Část cesty není složka"},
    {EEXIST, u"Soubor již existuje"},
    {ETXTBSY, u"Soubor je právě používán"},
    {EBUSY, u"Zařízení nebo prostředek je zaneprázdněn"},
    {EIO, u"Chyba vstupu/výstupu"},
    {EXDEV, u"Odkaz mezi různými systémy souborů nelze vytvořit"},
};
#else
constexpr CzechReason CzechReasons[] = {{0, u""}};
#endif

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

QString systemErrorText(int error) {
    for (const CzechReason &reason : CzechReasons) {
        if (reason.error == error && error != 0)
            return QString::fromUtf16(reason.text);
    }
    // Qt's words, in Czech where its translation has them.
    return qt_error_string(error);
}

QString czechSystemText(const QString &qtText) {
    // Qt keeps no cause beside its text: the text is matched with Qt's
    // wording of each reason there are Czech words for.
    for (const CzechReason &reason : CzechReasons) {
        if (reason.error != 0 && qtText == qt_error_string(reason.error))
            return QString::fromUtf16(reason.text);
    }
    return qtText;
}
