/*
 * Words a refused posting in English or French from its details. reasonOf says what is wrong,
 * composed adds the entry, line or bank item it concerns, and the constructor keeps the English
 * composed text as what(). Each static maker fills only the details its reason uses and leaves the
 * rest zero or empty.
 */
#include "ledger/PostingError.h"
#include "ledger/PostingPeriods.h"

#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/Text.h"

namespace tamdesk::ledger {

namespace {

QString amountText(const db::Money& amount, int languageId)
{
    // Any language other than French formats amounts the Canadian English way.
    const auto language = languageId == l10n::French ? l10n::canadianFrench() : l10n::canadianEnglish();
    // The 0.00 pattern writes amounts with two decimals.
    return l10n::Formatter(language.formats).formatMoney("0.00", amount);
}

// What is wrong, without the entry or line it concerns.
QString reasonOf(const PostingError::Details& d, int languageId)
{
    using Reason = PostingError::Reason;
    switch (d.reason) {
    case Reason::MissingAccount:
        return l10n::Text{"the account %1 does not exist.", "le compte %1 n'existe pas."}.in(languageId).arg(d.account);
    case Reason::PeriodOutOfRange:
        // The range named is the one isPostingPeriod accepts.
        return l10n::Text{"the period %1 is not between %2 and %3.", "la période %1 n'est pas entre %2 et %3."}
            .in(languageId)
            .arg(d.period)
            .arg(FirstPostingPeriod)
            .arg(LastPostingPeriod);
    case Reason::Unbalanced:
        return l10n::Text{"the lines are out of balance by %1.", "les lignes ne balancent pas : écart de %1."}
            .in(languageId)
            .arg(amountText(d.amount, languageId));
    case Reason::AmountTooLarge:
        return l10n::Text{"the amount %1 is too large for the books.", "le montant %1 est trop grand pour les livres."}
            .in(languageId)
            .arg(amountText(d.amount, languageId));
    case Reason::BankItemTooLarge:
        return l10n::Text{"the amount %1 is too large.", "le montant %1 est trop grand."}.in(languageId).arg(
            amountText(d.amount, languageId));
    }
    // Reached only for a value outside the enumeration, since every reason returns above; it gives
    // an empty text.
    return {};
}

QString composed(const PostingError::Details& d, int languageId)
{
    using Reason = PostingError::Reason;
    switch (d.reason) {
    case Reason::MissingAccount:
    case Reason::PeriodOutOfRange:
    case Reason::AmountTooLarge:
        return (d.line > 0 ? l10n::Text{"Entry %1, line %2: ", "Écriture %1, ligne %2 : "}.in(languageId).arg(d.entry).arg(
                                 d.line)
                           : QString())
            + reasonOf(d, languageId);
    // Unbalanced gets its own sentence because it names only the entry, never a line.
    case Reason::Unbalanced:
        return l10n::Text{"Entry %1 is out of balance by %2.", "L'écriture %1 ne balance pas : écart de %2."}
            .in(languageId)
            .arg(d.entry)
            .arg(amountText(d.amount, languageId));
    // For bank items, the entry field holds the item's number.
    case Reason::BankItemTooLarge:
        return l10n::Text{"Bank item %1: ", "Article bancaire %1 : "}.in(languageId).arg(d.entry) + reasonOf(d, languageId);
    }
    return {};
}

} // namespace

PostingError::PostingError(Details details)
    : std::runtime_error(composed(details, l10n::English).toStdString()), details_(details)
{
}

QString PostingError::reasonText(int languageId) const
{
    return reasonOf(details_, languageId);
}

PostingError PostingError::missingAccount(int entry, int line, std::int64_t account)
{
    return PostingError({Reason::MissingAccount, entry, line, account, 0, {}});
}

PostingError PostingError::periodOutOfRange(int entry, int line, int period)
{
    return PostingError({Reason::PeriodOutOfRange, entry, line, 0, period, {}});
}

PostingError PostingError::unbalanced(int entry, db::Money difference)
{
    // The line is 0 because the difference concerns the whole entry, e.g. "Entry 4 is out of
    // balance by 0.01."
    return PostingError({Reason::Unbalanced, entry, 0, 0, 0, difference});
}

PostingError PostingError::amountTooLarge(int entry, int line, db::Money amount)
{
    return PostingError({Reason::AmountTooLarge, entry, line, 0, 0, amount});
}

QString PostingError::message(int languageId) const { return composed(details_, languageId); }

} // namespace tamdesk::ledger
