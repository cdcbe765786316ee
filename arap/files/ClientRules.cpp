/*
 * Checks a client's salesrep, territory, terms, postal code and code, reading every reference
 * through a ClientReferences so the same rules run over the tables or over a fake. The exit checks
 * each answer for one edit. postCheck runs its checks in a fixed order and returns at the first
 * that fails, naming the control to focus.
 */
#include "ClientRules.h"

#include "MasterFileRules.h"

#include "kit/core/WholeNumber.h"

namespace tamdesk::arap {

namespace {
bool blank(const std::string& text)
{
    return QString::fromStdString(text).trimmed().isEmpty();
}
} // namespace

std::optional<ClientMessage> salesrepExitRefusal(ClientReferences& references, const std::string& typed)
{
    if (references.salesrepExists(typed))
        return std::nullopt;
    return ClientMessage::SalesrepMissing;
}

std::optional<ClientMessage> territoryExitRefusal(ClientReferences& references, const std::string& typed)
{
    // The empty test comes first, so an empty territory is never looked up.
    if (typed.empty() || references.territoryExists(typed))
        return std::nullopt;
    return ClientMessage::TerritoryMissing;
}

std::optional<kitcore::ClientTerms> newClientTerms(const std::vector<kitcore::ClientTerms>& all)
{
    if (all.empty())
        return std::nullopt;
    for (const kitcore::ClientTerms& terms : all)
        if (terms.code == 0)
            return terms;
    return all.front();
}

TermsExit termsExit(ClientReferences& references, const QString& typed)
{
    // Text that is not a whole number becomes code 0, which passes only where terms 0 exist.
    const int code = kitcore::wholeInt(typed).value_or(0);
    if (const auto days = references.termDays(code))
        return {std::nullopt, *days};
    return {ClientMessage::TermMissing, 0};
}

PostCheck postCheck(ClientReferences& references, const ClientToPost& client, bool international)
{
    // An empty salesrep is looked up like any other: it passes only when a salesrep has no code.
    if (!references.salesrepExists(client.salesrep))
        return {ClientRefusal{ClientMessage::SalesrepMissing, ClientControl::Salesrep}, 0};
    if (!client.territory.empty() && !references.territoryExists(client.territory))
        return {ClientRefusal{ClientMessage::TerritoryMissing, ClientControl::Territory}, 0};
    const auto days = references.termDays(client.terms);
    if (!days)
        return {ClientRefusal{ClientMessage::TermMissing, ClientControl::Terms}, 0};
    // From here on, a refusal also carries the days already found.
    if (!international && blank(client.postalCode))
        return {ClientRefusal{ClientMessage::PostalCodeMissing, ClientControl::PostalCode}, *days};
    if (codeRefused(client.code))
        return {ClientRefusal{std::nullopt, ClientControl::Code}, *days};
    return {std::nullopt, *days};
}

} // namespace tamdesk::arap
