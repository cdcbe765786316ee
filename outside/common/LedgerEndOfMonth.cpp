/*
 * Defines the general ledger's end-of-month step from two control-record fields, Ctrl_gl_period
 * and Ctrl_periods. The step is refused at or past the last period, or while jglh still holds
 * entries of the current period. Otherwise it sets Ctrl_gl_period one higher. Ctrl_gl_period is
 * also the step's period field, so the run goes on only from the period its window showed.
 */
#include "LedgerEndOfMonth.h"

#include "db/Dataset.h"

namespace tamdesk::outside {

namespace {

int period(const db::Dataset& ctrl)
{
    return int(ctrl.field("Ctrl_gl_period").asInteger());
}

int periods(const db::Dataset& ctrl)
{
    return int(ctrl.field("Ctrl_periods").asInteger());
}

// The general journal entries of the ledger's current period that are not posted yet.
std::int64_t unpostedEntries(const db::Dataset& ctrl)
{
    db::Dataset entries(ctrl.database());
    entries.setTableName("jglh");
    // The range holds jglh to the current period alone: at period 5, from {5} to {5}; every row
    // left in it counts as unposted.
    entries.setRange({period(ctrl)}, {period(ctrl)});
    entries.open();
    return entries.recordCount();
}

QString refusal(const db::Dataset& ctrl)
{
    // With 12 periods, a record at period 12 or beyond is refused, so the highest period a step
    // can write is 12, moved from 11.
    if (period(ctrl) >= periods(ctrl))
        return l10n::text("The general ledger is already at the last period of the year (%1).",
                          "Le grand livre est déjà à la dernière période de l'année (%1).")
            .arg(periods(ctrl));
    // The journal is opened only once the period test passes, so a ledger at its last period never
    // reads jglh.
    if (const std::int64_t unposted = unpostedEntries(ctrl); unposted > 0)
        return l10n::text("Period %1 still holds %2 unposted general journal entries. Post the general journal "
                          "before the end of month.",
                          "La période %1 contient encore %2 écritures de journal général non mises à jour. Faites "
                          "la mise à jour du journal général avant la fin de mois.")
            .arg(period(ctrl))
            .arg(unposted);
    return QString();
}

} // namespace

ControlRecordStep ledgerEndOfMonth()
{
    return {
        "Trn53_frm",
        {"General ledger end of month", "Fin de mois du grand livre"},
        [](const db::Dataset& ctrl) {
            return l10n::text("The general ledger is at period %1 of %2.", "Le grand livre est à la période %1 de %2.")
                .arg(period(ctrl))
                .arg(periods(ctrl));
        },
        refusal,
        [](const db::Dataset& ctrl) {
            return l10n::text("Close period %1 and move the general ledger to period %2?",
                              "Fermer la période %1 et passer le grand livre à la période %2?")
                .arg(period(ctrl))
                .arg(period(ctrl) + 1);
        },
        [](const db::Dataset& ctrl) { return FieldSettings{{"Ctrl_gl_period", period(ctrl) + 1}}; },
        "Ctrl_gl_period",
    };
}

} // namespace tamdesk::outside
