/*
 * Lets the user pick a financial report of the data root's rnfofrm table and returns its number.
 * The caller's own number is returned when nothing usable is chosen.
 */
#include "outside/ostrel/ostrel.h"
#include "kit/core/WholeNumber.h"

#include "outside/common/Lookup.h"

#include <QString>

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    // Titles joins the four title fields with spaces, with nulls read as empty, then trims the
    // ends. For example, "Balance", null, "Sheet", null becomes "Balance  Sheet": the inner double
    // space stays. No WHERE clause is used, so every report, including number 0, is offered.
    return {
        {"List of financial reports", "Liste des rapports financiers"},
        outside::LookupFolder::DataRoot,
        "SELECT Rnfofrm_report, Rnfofrm_desc, "
        "trim(coalesce(Rnfofrm_title1, '') || ' ' || coalesce(Rnfofrm_title2, '') || ' ' || "
        "coalesce(Rnfofrm_title3, '') || ' ' || coalesce(Rnfofrm_title4, '')) AS Titles "
        "FROM rnfofrm ORDER BY Rnfofrm_report",
        {},
        {
            {"Rnfofrm_report", {"Report", "Rapport"}, kit::PickMatch::Prefix},
            {"Rnfofrm_desc", {"Description", "Description"}, kit::PickMatch::Contains},
            {"Titles", {"Title", "Titre"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" int GlGetFinStmt(tamdesk::kit::TLinkSection link)
{
    const auto chosen = tamdesk::outside::pickRow(link, list);
    // Only an integer value counts as a choice. A cancel, or a row whose first value is of another
    // kind, falls through to the caller's number.
    if (chosen && chosen->kind() == tamdesk::db::Value::Kind::Integer)
        return int(chosen->toInt());
    // If Link_parameter is "7", closing without a choice returns 7. If wholeInt finds no whole
    // number in it, 0 is returned.
    return tamdesk::kitcore::wholeInt(QString::fromStdString(link.Link_parameter)).value_or(0);
}
