/*
 * Checks the typed texts of the parameters form without widgets. checkParameters walks the entries
 * in a fixed order (discount account, the five period fields, each account edit, then the other
 * number fields) and returns at the first fault with the tab and field to focus; a default
 * ParameterFault means none. Fields are found by name, and one absent from the entries reads as
 * empty text. The remaining helpers check one field on leaving it, map the stored date format to a
 * list item and turn a checked text into the value written.
 */
#include "ParameterChecks.h"
#include "kit/core/TypedPeriod.h"
#include "kit/core/WholeNumber.h"
#include "ledger/PostingPeriods.h"

#include "kit/core/FieldInput.h"

#include "l10n/Text.h"

#include <algorithm>

namespace tamdesk::sysmgr {

namespace {
const l10n::Text invalidAccount{"Invalid account number.", "Numéro de compte invalid."};
const l10n::Text receivablesControl{"Do not enter A/R control account here.",
                                    "N'entrez pas le compte de contrôle CAR ici."};
const l10n::Text payablesControl{"Do not enter A/P control account here.",
                                 "N'entrez pas le compte de contrôle CAP ici."};
const l10n::Text discountAccount{"Please enter a discount account.", "Entrez un numéro de compte d'escompte."};
// A ledger's current period may be any period a ledger posts into, whatever the number of periods
// (a year of twelve stands at 13 for its year-end adjustments), and the number of periods counts
// no more of them.
const kitcore::PeriodRule parameterPeriod = ledger::postingPeriodRule(
    {"Please enter a valid period number.", "Entrez un numéro de periode valide."});

bool isPeriod(const std::string& field)
{
    const auto& periods = periodFields();
    return std::find(periods.begin(), periods.end(), field) != periods.end();
}

// The first entry for `field`, or null when there is none.
const ParameterEntry* find(const std::vector<ParameterEntry>& entries, const std::string& field)
{
    for (const ParameterEntry& entry : entries)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

QString trimmedText(const std::vector<ParameterEntry>& entries, const std::string& field)
{
    const ParameterEntry* entry = find(entries, field);
    // A field with no entry gives empty text, which namesNoAccount counts as no account.
    return entry ? entry->text.trimmed() : QString();
}
} // namespace

bool namesNoAccount(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == "0";
}

const std::vector<std::string>& periodFields()
{
    static const std::vector<std::string> fields{"Ctrl_periods", "Ctrl_gl_period", "Ctrl_ar_period",
                                                 "Ctrl_ap_period", "Ctrl_fa_period"};
    return fields;
}

QString periodLeftFault(const QString& text)
{
    // Blank text gets no message on leaving; other text gets whatever refusal typedPeriod gives
    // under the posting-period rule.
    return text.trimmed().isEmpty() ? QString() : kitcore::typedPeriod(text, parameterPeriod).refusal;
}

QString numberFault(const ParameterEntry& entry)
{
    // Text fields, account edits and period fields get no number fault here, as they are checked
    // in their own ways.
    if (!db::holdsNumber(entry.type) || entry.accountGroup != 0 || isPeriod(entry.field))
        return {};
    return kitcore::ParseFieldText(entry.type, entry.text).refusal;
}

ParameterFault checkParameters(const std::vector<ParameterEntry>& entries,
                               const std::function<bool(int account)>& accountExists)
{
    const std::string discount = "Ctrl_ap_disb_accnt2";
    // A missing discount account is an information fault and comes before every other check.
    if (namesNoAccount(trimmedText(entries, discount)))
        return {discountAccount(), true, PayablesTab, discount};
    for (const std::string& period : periodFields())
        if (const auto typed = kitcore::typedPeriod(trimmedText(entries, period), parameterPeriod); !typed.period)
            return {typed.refusal, false, GeneralTab, period};
    const QString receivables = trimmedText(entries, "Ctrl_ar_accnt");
    const QString payables = trimmedText(entries, "Ctrl_ap_accnt");
    // Account edits go in entry order; each is tested against the control accounts before its
    // existence, so a control account entered here gets the control message.
    for (const ParameterEntry& account : entries) {
        if (account.accountGroup == 0)
            continue;
        const QString text = account.text.trimmed();
        const QString field = QString::fromStdString(account.field);
        // A pair that names no account on either side is no control account entered twice.
        if (field.startsWith("Ctrl_cr_accnt") && text == receivables && !namesNoAccount(text))
            return {receivablesControl(), false, ReceivablesTab, account.field};
        if (field.startsWith("Ctrl_ap_disb_accnt") && text == payables && !namesNoAccount(text))
            return {payablesControl(), false, PayablesTab, account.field};
        // The text must be a whole number that accountExists accepts; "0" and blanks skip the
        // lookup.
        const auto value = kitcore::wholeInt(text);
        if (!namesNoAccount(text) && (!value || !accountExists(*value)))
            return {invalidAccount(), false, account.accountGroup - 1, account.field};
    }
    for (const ParameterEntry& entry : entries)
        if (const QString fault = numberFault(entry); !fault.isEmpty())
            return {fault, false, entry.tab, entry.field};
    return {};
}

const QStringList& dateFormatItems()
{
    static const QStringList items{"yyyy/mm/dd", "dd/mm/yyyy", "mm/dd/yyyy"};
    return items;
}

int dateFormatItem(const QString& stored)
{
    // Trimmed and lowercased first, so " DD/MM/YYYY" gives item 1.
    return int(dateFormatItems().indexOf(stored.trimmed().toLower()));
}

bool writesDateFormat(const QString& stored, int chosen)
{
    // -1 never writes; with "DD/MM/YYYY" stored and item 1 chosen, dateFormatItem also gives 1, so
    // nothing is written.
    return chosen >= 0 && chosen != dateFormatItem(stored);
}

db::Value typedValue(const QString& text, db::FieldType type)
{
    if (!db::holdsNumber(type))
        return db::Value(text.toStdString());
    const db::Value value = kitcore::ParseFieldText(type, text).value;
    // A number text that parses to null, such as an empty one, is stored as 0.
    return value.isNull() ? db::Value(std::int64_t(0)) : value;
}

} // namespace tamdesk::sysmgr
