/*
 * Shows a message in the caller's language telling the user the run is finished, then always
 * returns -1.
 */
#include "outside/pomeral/pomeral.h"

#include "outside/common/Lookup.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

extern "C" int Finished_Dialog(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    ui::guarded([&] {
        // The language is taken from the link before the text is looked up, so the message comes
        // out in the caller's language.
        outside::useLanguageOf(link);
        ui::showMessage(l10n::text("The procedure is finished.", "La procédure est terminée."));
    });
    // The same -1 is returned whether or not the message could be shown.
    return -1;
}
