/*
 * Builds the control-record step of a receivables or payables year end from an EndOfYearLedger.
 * Every callback reads or sets the one boolean flag field. The step leaves periodField unset, so
 * the shown-period check always passes.
 */
#include "EndOfYearFlag.h"

#include "db/Dataset.h"

namespace tamdesk::outside {

ControlRecordStep endOfYearStep(const EndOfYearLedger& ledger)
{
    // The lambdas copy the ledger and this reader, because the returned step's functions are
    // called long after this call returns.
    const auto done = [ledger](const db::Dataset& ctrl) { return ctrl.field(ledger.flagField).asBoolean(); };
    return {
        ledger.formName,
        ledger.caption,
        [ledger, done](const db::Dataset& ctrl) {
            return (done(ctrl) ? l10n::text("The end of year of %1 has been done.",
                                            "La fin d'année des %1 a été effectuée.")
                               : l10n::text("The end of year of %1 has not been done.",
                                            "La fin d'année des %1 n'a pas été effectuée."))
                .arg(ledger.ledger());
        },
        [ledger, done](const db::Dataset& ctrl) {
            // A flag already set refuses the step, so a second run, from this window or another
            // workstation, writes nothing.
            return done(ctrl) ? l10n::text("The end of year of %1 has already been done.",
                                           "La fin d'année des %1 a déjà été effectuée.")
                                    .arg(ledger.ledger())
                              : QString();
        },
        [ledger](const db::Dataset&) {
            return l10n::text("Do the end of year of %1?", "Effectuer la fin d'année des %1?").arg(ledger.ledger());
        },
        [ledger](const db::Dataset&) { return FieldSettings{{ledger.flagField, true}}; },
    };
}

} // namespace tamdesk::outside
