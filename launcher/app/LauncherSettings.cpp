/*
 * Fills LauncherSettings from the settings store key by key, turning the two drive values into
 * folders below them and limiting the language to its two known ids. The international switch is
 * read through its own function so it can be read again later. DisableTips writes the one value
 * the launcher changes.
 */
#include "LauncherSettings.h"
#include "kit/core/WholeNumber.h"

#include "kit/core/ModuleContext.h"

#include "l10n/Language.h"
#include "settings/Settings.h"

#include <QStringList>

namespace tamdesk::launcher {

namespace keys = settings::keys;

namespace {

int languageId(const QString& text)
{
    const auto id = kitcore::wholeInt(text);
    // Empty or non-numeric text, and any number other than the two language ids, gives English.
    return id == l10n::English || id == l10n::French ? *id : l10n::English;
}


} // namespace

bool LauncherSettings::keepsDesignedPosition() const
{
    const QStringList items = form.split(u',');
    return items.size() >= 5 && items[4] == QLatin1String("Y");
}

LauncherSettings GetRegistry()
{
    LauncherSettings s;
    s.customer = settings::read(keys::customer);
    s.language = languageId(settings::read(keys::language));
    s.programDir = kitcore::folderBelowDrive(settings::read(keys::pgmdrive), "/tamdesk/bin");
    s.dataDir = kitcore::folderBelowDrive(settings::read(keys::datadrive), "/tamdesk/data");
    s.dataServer = settings::read(keys::dataserver);
    s.payroll = settings::read(keys::payroll);
    s.tracker = settings::read(keys::tracker);
    s.showtips = settings::read(keys::showtips);
    s.form = settings::read(keys::Form);
    s.intl = readInternationalSwitch();
    s.bannerads = settings::read(keys::bannerads);
    return s;
}

QString readInternationalSwitch()
{
    return settings::read(keys::Intl);
}

void DisableTips()
{
    settings::write(keys::showtips, QStringLiteral("N"));
}

} // namespace tamdesk::launcher
