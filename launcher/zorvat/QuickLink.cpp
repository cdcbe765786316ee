#include "QuickLink.h"

#include "Tzorvat_frm.h"

#include "kit/QuickLinkDetection.h"
#include "l10n/LanguageManager.h"
#include "ui/Guard.h"

namespace tamdesk::launcher {

int runQuickLink(kit::TLinkSection link, const std::filesystem::path& moduleFolder)
{
    link.Link_detail = 0;
    // One level deep: a module started from QuickLink cannot open QuickLink again.
    if (kit::IsQuickLinkOpen())
        return -1;
    ui::guarded([&] {
        auto& languages = l10n::LanguageManager::instance();
        Tzorvat_frm form(link, kit::ModuleLoader(moduleFolder));
        if (link.Link_language != languages.current())
            languages.setCurrent(link.Link_language);
        if (!form.SetMenuSecurity())
            return; // the user is unknown: no option is offered
        form.exec();
    });
    return -1;
}

} // namespace tamdesk::launcher

extern "C" int QuickLink(tamdesk::kit::TLinkSection link)
{
    return tamdesk::launcher::runQuickLink(std::move(link), tamdesk::kit::ModuleLoader::programFolder());
}
