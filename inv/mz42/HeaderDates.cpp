/*
 * Checks and works out the header's dates. A date field that is left is parsed and, when refused,
 * takes the focus back and tells why. Leaving the document's date works the due date out again
 * from the days of the chosen terms, read from the data root. datesAccepted runs the same check
 * over all three date fields before a save.
 */
#include "HeaderDates.h"

#include "FocusTag.h"

#include "ClientRules.h"

#include "kit/FieldRefusal.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/ClientTerms.h"
#include "kit/core/FieldInput.h"

#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

#include <algorithm>

namespace tamdesk::inv {

// Nothing when the terms are not on file in the data root; the due date then stays the date
// itself.
std::optional<int> HeaderDates::termsDays(int terms)
{
    if (const auto found = kitcore::findClientTerms(dataRoot_, terms))
        return found->days;
    return std::nullopt;
}

// The date plus the terms' days, or the date itself when the terms are not on file; a date that is
// none leaves the due date.
void HeaderDates::recomputeDueDate()
{
    // A date that cannot be parsed, or an empty one, returns without touching the due date.
    const kitcore::FieldInput date = kitcore::ParseFieldText(db::FieldType::Date, ui_.Fahdr_date->text());
    if (!date.accepted() || date.value.isNull())
        return;
    const std::optional<int> days = termsDays(ui_.Fahdr_terms->currentData().toInt());
    ui_.Fahdr_du_date->setText(l10n::Formatter().shortDate(documentDueDate(date.value.toDate(), days).toQDate()));
}

std::optional<QString> HeaderDates::dateRefusal(const kit::TTamborelMaskEdit* edit) const
{
    const QString typed = edit->text();
    // A text without a letter or a digit counts as empty, such as one holding only spaces and
    // separators.
    if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
        // The goods may not have gone yet; a document is never saved without its due date.
        if (edit == ui_.Fahdr_date_shp)
            return std::nullopt;
        return l10n::text("Please enter a date.", "Entrez une date SVP.");
    }
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, typed);
    return input.accepted() ? std::nullopt : std::optional<QString>(input.refusal);
}

void HeaderDates::dateExit(kit::TTamborelMaskEdit* edit)
{
    // No check when the focus goes to a control tagged to skip checks or is already returning to
    // this field, so a refusal is told only once.
    if (takesFocusWithoutChecks(QApplication::focusWidget()) || kit::focusReturningPast(edit))
        return;
    if (const std::optional<QString> refusal = dateRefusal(edit)) {
        kit::refuseOnLeave(edit, [reason = *refusal] { ui::showMessage(reason); });
        return;
    }
    if (edit == ui_.Fahdr_date)
        recomputeDueDate();
}

bool HeaderDates::datesAccepted()
{
    // Checked in the order date, due date, date shipped, and the first refusal stops the check.
    for (kit::TTamborelMaskEdit* edit : {ui_.Fahdr_date, ui_.Fahdr_du_date, ui_.Fahdr_date_shp})
        if (const std::optional<QString> refusal = dateRefusal(edit)) {
            // The date shipped is on the second page, so that page is shown before the field is
            // refused.
            if (edit == ui_.Fahdr_date_shp)
                ui_.PageControl1->setCurrentIndex(1);
            kit::refuseOnLeave(edit, [reason = *refusal] { ui::showMessage(reason); });
            return false;
        }
    return true;
}

} // namespace tamdesk::inv
