/*
 * Fills, hides and empties the four total fields it was built with, pairing them in order with
 * sub-total, first tax, second tax and grand total, each written in AmountFormat.
 */
#include "TotalsRow.h"

#include "l10n/Formatter.h"

#include <QLineEdit>

namespace tamdesk::inv {

void TotalsRow::show(const DocumentTotals& totals)
{
    const db::Money amounts[] = {totals.total, totals.tax1, totals.tax2, totals.gTotal};
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(l10n::Formatter().formatMoney(QString::fromLatin1(AmountFormat), amounts[i]));
}

void TotalsRow::setShown(bool shown)
{
    for (QLineEdit* total : fields_)
        total->setVisible(shown);
}

// Clearing also makes every field visible again, undoing an earlier setShown(false).
void TotalsRow::clear()
{
    for (QLineEdit* total : fields_) {
        total->clear();
        total->setVisible(true);
    }
}

} // namespace tamdesk::inv
