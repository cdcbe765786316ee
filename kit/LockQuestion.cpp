/*
 * Wraps a database action in a loop that catches only retryable engine errors, asks Abort or
 * Retry, and runs the action again on Retry. EditWithLockQuestion uses that loop to move a browsed
 * dataset into Edit.
 */
#include "kit/LockQuestion.h"

#include "core/Error.h"
#include "db/Dataset.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"

namespace tamdesk::kit {

bool RunWithLockQuestion(const std::function<void()>& action)
{
    for (;;) {
        try {
            action();
            return true;
        } catch (const db::EDBEngineError& e) {
            // A non-retryable engine error is rethrown unchanged, so only a retryable one reaches
            // the question.
            if (!e.isRetryable())
                throw;
            const auto answer = ui::messageDlg(
                l10n::text("Record locked by another user.", "Enregistrement verrouillé par un autre usager."),
                ui::DialogType::Confirmation, {l10n::MsgButton::Abort, l10n::MsgButton::Retry});
            if (answer != l10n::MsgButton::Retry)
                return false;
        }
    }
}

bool EditWithLockQuestion(db::Dataset& dataset)
{
    return dataset.state() != db::DatasetState::Browse || RunWithLockQuestion([&dataset] { dataset.edit(); });
}

} // namespace tamdesk::kit
