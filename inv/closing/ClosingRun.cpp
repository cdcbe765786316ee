/*
 * Runs a month-end or purge body inside kitcore::postAtomically under the caller's locks. A result
 * other than Done, or a lock wait the user gave up on, becomes a ClosingResult. The file also
 * words the outcomes the user must be told and holds the hook that RunWrites::wrote calls after
 * each row.
 */
#include "ClosingRun.h"

#include "RunWrites.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "ui/SilentAbort.h"

namespace tamdesk::inv {

namespace {

// A function-local static shared by every run, created on first use.
std::function<void(int)>& afterWriteHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void RunWrites::wrote()
{
    ++written_;
    if (afterWriteHook())
        afterWriteHook()(written_);
}

ClosingResult runClosing(db::Database& company, kitcore::LockSet& locks, kitcore::LockWait& wait,
                         const std::function<ClosingResult(RunWrites&)>& write)
{
    ClosingResult result;
    try {
        kitcore::postAtomically(company, locks, wait, [&] {
            RunWrites writes;
            // result is set before the throw, so the catch below returns the refusing outcome.
            // Throwing is what ends postAtomically without completing it.
            result = write(writes);
            if (result.outcome != ClosingOutcome::Done)
                throw ClosingRefused{};
        });
    } catch (const ClosingRefused&) {
        return result;
    } catch (const ui::SilentAbort&) {
        // Giving up on another workstation's locks surfaces as SilentAbort.
        return {ClosingOutcome::OtherWorkstation, {}};
    }
    return result;
}

QString closingMessage(const ClosingResult& result)
{
    switch (result.outcome) {
    case ClosingOutcome::AlreadyInHistory:
        return l10n::text("Invoice %1 is already in the history register.  No invoice was transferred.",
                          "La facture %1 est déjà dans le registre historique.  Aucune facture n'a été transférée.")
            .arg(QString::fromStdString(result.invoice));
    case ClosingOutcome::OtherWorkstation:
        return l10n::text("Another workstation is working on the documents.  Nothing was changed.",
                          "Un autre poste travaille sur les documents.  Rien n'a été changé.");
    case ClosingOutcome::PeriodMoved:
        return l10n::text("Another workstation has changed the invoicing period since this window was opened.  "
                          "Nothing was changed.",
                          "Un autre poste a changé la période de la facturation depuis l'ouverture de cette "
                          "fenêtre.  Rien n'a été changé.");
    // Done and NotFound give an empty message.
    case ClosingOutcome::Done:
    case ClosingOutcome::NotFound:
        break;
    }
    return {};
}

void setAfterClosingWriteHook(std::function<void(int)> hook)
{
    afterWriteHook() = std::move(hook);
}

} // namespace tamdesk::inv
