#include "kit/LockRetry.h"

#include "kit/ErrorForm.h"

#include "l10n/Text.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QThread>

#include <algorithm>
#include <random>

namespace tamdesk::kit {

namespace {
// Waits by the kit's clock: a clock set by a test moves on at once instead of sleeping.
void pause(int milliseconds)
{
    if (ui::Clock::isSet())
        ui::Clock::advance(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool keepWaiting()
{
    return ui::question(l10n::text("This record is locked by another user. Keep waiting?",
                                   "Cet enregistrement est verrouillé par un autre usager. Continuer d'attendre?"));
}
} // namespace

void RetryWhileLocked(TErrorForm& errorForm, const std::function<void()>& operation, const LockWaitPolicy& policy)
{
    // Some randomness keeps two waiting workstations from retrying in step.
    std::minstd_rand jitter(std::random_device{}());
    QDateTime askAt = ui::Clock::now().addMSecs(policy.askAfterMs);
    int pauseMs = policy.firstPauseMs;
    for (;;) {
        errorForm.ResetErrorFlag();
        try {
            operation();
        } catch (...) {
            errorForm.HandleException(std::current_exception());
        }
        if (errorForm.GetErrorFlag() != TErrorForm::Locked)
            return;
        if (ui::Clock::now() >= askAt) {
            if (!keepWaiting())
                throw ui::SilentAbort();
            askAt = ui::Clock::now().addMSecs(policy.askAfterMs);
            pauseMs = policy.firstPauseMs;
        }
        pause(pauseMs + static_cast<int>(jitter() % static_cast<unsigned>(pauseMs / 2 + 1)));
        pauseMs = std::min(pauseMs * 2, policy.longestPauseMs);
    }
}

} // namespace tamdesk::kit
