/*
 * Gives the kit core's lock-wait loop its screen side: time and pauses go through the kit's clock,
 * and the user decides each time whether to keep waiting.
 */
#include "kit/DialogLockWait.h"

#include "l10n/Text.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"

#include <QThread>

namespace tamdesk::kit {

std::int64_t DialogLockWait::nowMs()
{
    return ui::Clock::now().toMSecsSinceEpoch();
}

void DialogLockWait::pause(int milliseconds)
{
    // A clock set by a test is advanced instead of sleeping.
    if (ui::Clock::isSet())
        ui::Clock::advance(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool DialogLockWait::keepWaiting()
{
    return ui::question(l10n::text("This record is locked by another user. Keep waiting?",
                                   "Cet enregistrement est verrouillé par un autre usager. Continuer d'attendre?"));
}

} // namespace tamdesk::kit
