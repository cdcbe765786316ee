/*
 * Keeps at most one Qt French translator in the application, owned by this object. It is installed
 * when French comes into force and removed when another language does.
 */
#include "l10n/QtCatalogue.h"

#include "l10n/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamdesk::l10n {

QtCatalogue::QtCatalogue() = default;
QtCatalogue::~QtCatalogue() = default;

void QtCatalogue::follow(int languageId)
{
    const bool french = languageId == French;
    // Nothing is done when the wanted state already holds, or before the application object
    // exists.
    if (french == bool(installed_) || !QCoreApplication::instance())
        return;
    if (!french) {
        QCoreApplication::removeTranslator(installed_.get());
        installed_.reset();
        return;
    }
    auto catalogue = std::make_unique<QTranslator>();
    // A failed load leaves nothing installed, so a later call for French tries again.
    if (!catalogue->load(QLocale(QLocale::French, QLocale::Canada), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(catalogue.get());
    installed_ = std::move(catalogue);
}

} // namespace tamdesk::l10n
