/*
 * Checks a product before it is written and gives each refusal's message in English and French.
 * Only the first failing check is reported, in the order account, line code, item code.
 */
#include "ProductChecks.h"

#include "DocumentRecords.h"

namespace tamdesk::inv {

namespace {

// Trailing blanks are allowed; only an empty code or a blank in first place is refused.
bool emptyOrLeadingBlank(std::string_view code)
{
    return code.empty() || code.front() == ' ';
}

} // namespace

// The final return covers a value outside the enum, giving an empty text.
l10n::Text productMessage(ProductMessage id)
{
    switch (id) {
    case ProductMessage::ItemCode:
        return {"Enter a valid item code.", "Entrez un code de produit valide."};
    case ProductMessage::LineCode:
        return {"Enter a 3 character line code.", "Entez un code de ligne de 3 caractères."};
    case ProductMessage::Account:
        return {"Invalid account number.", "Numéro de compte invalide."};
    }
    return {};
}

// The account is checked first. For example, line code "A" with account 0 gives Account, not
// LineCode. A line code longer than LineCodeLength is not refused here.
std::optional<ProductMessage> productRefusal(std::string_view lineCode, std::string_view itemCode,
                                             std::int64_t salesAccnt, bool accountInChart)
{
    if (salesAccnt == 0 || !accountInChart)
        return ProductMessage::Account;
    if (lineCode.size() < LineCodeLength || emptyOrLeadingBlank(lineCode))
        return ProductMessage::LineCode;
    if (emptyOrLeadingBlank(itemCode))
        return ProductMessage::ItemCode;
    return std::nullopt;
}

} // namespace tamdesk::inv
