/*
 * Lets the user pick an invoice, order or quote of the current company from fahdr. Link_parameter
 * both titles the list and filters it by document type, and the chosen number comes back as text.
 */
#include "outside/mzbrisk/mzbrisk.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

// The type is compared as exact text. Any value other than "1", "2" or "3" gets the generic title.
l10n::Text captionOf(const std::string& documentType)
{
    if (documentType == "1")
        return {"List of invoices", "Liste des factures"};
    if (documentType == "2")
        return {"List of orders", "Liste des commandes"};
    if (documentType == "3")
        return {"List of quotes", "Liste des soumissions"};
    return {"List of documents", "Liste des documents"};
}

// The documents of the type in Link_parameter; numbers of equal length sort as numbers do.
outside::LookupList list(const kit::TLinkSection& link)
{
    // The type is bound as the :type parameter, so only rows whose Fahdr_doc equals Link_parameter
    // are offered. Sorting by length first gives numeric order for digit strings: "9", "10", "100"
    // come out in that order, where plain text order would give "10", "100", "9".
    return {
        captionOf(link.Link_parameter),
        outside::LookupFolder::Company,
        "SELECT Fahdr_invoice, Fahdr_client, Fahdr_date FROM fahdr"
        " WHERE Fahdr_doc = :type AND Fahdr_invoice <> ''"
        " ORDER BY length(Fahdr_invoice), Fahdr_invoice",
        {{"type", db::Value(link.Link_parameter)}},
        {
            {"Fahdr_invoice", {"Number", "Numéro"}, kit::PickMatch::Prefix},
            {"Fahdr_client", {"Client", "Client"}, kit::PickMatch::Prefix},
            {"Fahdr_date", {"Date", "Date"}, kit::PickMatch::None},
        },
        {},
    };
}

} // namespace

extern "C" void FahdrGetDoc(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    if (result)
        *result = chosen;
}
