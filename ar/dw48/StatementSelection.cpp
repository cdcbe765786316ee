/*
 * Reads the typed selection in a fixed order: interest rate, then minimum balance, then print
 * date. It returns at the first refusal, naming the field to correct and leaving the later fields
 * unread. Client codes are kept exactly as typed, and the territory is trimmed.
 */
#include "StatementSelection.h"

#include "kit/core/FieldInput.h"

#include "l10n/Formatter.h"
#include "l10n/Text.h"

#include <QRegularExpression>

namespace tamdesk::ar {

namespace {

SelectionReading refused(SelectionField field, const QString& message)
{
    SelectionReading reading;
    reading.refusal = message;
    reading.field = field;
    return reading;
}

} // namespace

SelectionReading readStatementSelection(const TypedStatementSelection& typed, const QDate& today)
{
    SelectionReading reading;
    StatementSelection& selection = reading.selection;
    selection.fromClient = typed.fromClient;
    selection.toClient = typed.toClient;
    selection.territory = typed.territory.trimmed();
    selection.includeSubsequent = typed.includeSubsequent;

    const kitcore::FieldInput rate = kitcore::ParseFieldText(db::FieldType::Money, typed.interestRate);
    if (!rate.accepted())
        return refused(SelectionField::InterestRate, rate.refusal);
    // The parser accepts an empty rate as a null value, so it is refused here instead of being
    // read as zero.
    if (rate.value.isNull())
        return refused(SelectionField::InterestRate,
                       l10n::text("Type the annual interest rate (0 for none).", "Tapez le taux d'intérêt annuel (0 pour aucun)."));
    selection.yearlyRate = rate.value.toMoney();

    const kitcore::FieldInput minimum = kitcore::ParseFieldText(db::FieldType::Money, typed.minimumBalance);
    if (!minimum.accepted())
        return refused(SelectionField::MinimumBalance, minimum.refusal);
    // Zero, a negative amount or an empty text all leave no minimum, so every client passes the
    // balance test.
    if (!minimum.value.isNull() && minimum.value.toMoney() > db::Money())
        selection.minimumBalance = minimum.value.toMoney();

    const kitcore::FieldInput date = kitcore::ParseFieldText(db::FieldType::Date, typed.printDate);
    if (date.accepted() && !date.value.isNull()) {
        selection.printDate = date.value.toDate().toQDate();
        selection.printDateText = typed.printDate.trimmed();
    } else if (typed.includeSubsequent) {
        // The date edit's mask leaves its separators in an empty date.
        const bool blank = !typed.printDate.contains(QRegularExpression(QStringLiteral("[0-9]")));
        // A text with no digit at all is reported as missing; a text with digits gets the parser's
        // own refusal.
        return refused(SelectionField::PrintDate,
                       blank ? l10n::text("Type the print date.", "Tapez la date d'impression.") : date.refusal);
    } else {
        // Only a blank or unreadable date with later rows excluded reaches this branch. Today then
        // stands in, formatted the way the statement prints it.
        selection.printDate = today;
        selection.printDateText = l10n::Formatter().shortDate(today);
        reading.printDateReplaced = true;
    }
    return reading;
}

} // namespace tamdesk::ar
