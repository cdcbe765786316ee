// rn53: the general ledger's end of month, as far as the system needs it: the ledger's current
// period in the control record moves on by one, never beyond the number of periods of the year.
#include "outside/common/ControlRecordStep.h"

#include "kit/ModuleContract.h"

#include "db/Dataset.h"

namespace {

using namespace tamdesk;

int period(const db::Dataset& ctrl)
{
    return int(ctrl.field("Ctrl_gl_period").asInteger());
}

int periods(const db::Dataset& ctrl)
{
    return int(ctrl.field("Ctrl_periods").asInteger());
}

outside::ControlRecordStep endOfMonth()
{
    return {
        "Trn53_frm",
        {"General ledger end of month", "Fin de mois du grand livre"},
        [](const db::Dataset& ctrl) {
            return l10n::text("The general ledger is at period %1 of %2.", "Le grand livre est à la période %1 de %2.")
                .arg(period(ctrl))
                .arg(periods(ctrl));
        },
        [](const db::Dataset& ctrl) {
            if (period(ctrl) < periods(ctrl))
                return QString();
            return l10n::text("The general ledger is already at the last period of the year (%1).",
                              "Le grand livre est déjà à la dernière période de l'année (%1).")
                .arg(periods(ctrl));
        },
        [](const db::Dataset& ctrl) {
            return l10n::text("Close period %1 and move the general ledger to period %2?",
                              "Fermer la période %1 et passer le grand livre à la période %2?")
                .arg(period(ctrl))
                .arg(period(ctrl) + 1);
        },
        [](db::Dataset& ctrl) { ctrl.field("Ctrl_gl_period").setAsInteger(period(ctrl) + 1); },
    };
}

} // namespace

TAMDESK_MODULE("rn53", kit::HandlerStep::AfterForms)
{
    outside::createControlRecordStep(module, endOfMonth());
}
