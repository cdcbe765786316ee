/*
 * Lets the user pick a user-defined report of one ledger. Link_parameter decides which of four
 * data-root tables the list reads from. Every table has glmrpt's fields, so the columns and the
 * numeric result are the same whichever ledger is asked for.
 */
#include "outside/falquin/falquin.h"

#include "outside/common/Lookup.h"

#include "core/Error.h"

namespace {

using namespace tamdesk;

// The report definitions of each ledger live in their own table of the data root, all with the
// fields of glmrpt; the selector only chooses among these fixed queries.
const char* reportQuery(const std::string& ledger)
{
    // The ledger name must match exactly. For example, "ar" reads clirpt, but "AR" or " ar"
    // matches none of the four and throws.
    if (ledger == "gl")
        return "SELECT Glmrpt_report, Glmrpt_desc FROM glmrpt WHERE Glmrpt_report <> 0 ORDER BY Glmrpt_report";
    if (ledger == "ar")
        return "SELECT Glmrpt_report, Glmrpt_desc FROM clirpt WHERE Glmrpt_report <> 0 ORDER BY Glmrpt_report";
    if (ledger == "ap")
        return "SELECT Glmrpt_report, Glmrpt_desc FROM suprpt WHERE Glmrpt_report <> 0 ORDER BY Glmrpt_report";
    if (ledger == "pa")
        return "SELECT Glmrpt_report, Glmrpt_desc FROM emprpt WHERE Glmrpt_report <> 0 ORDER BY Glmrpt_report";
    // The throw is raised while pickNumber is building the list, so it leaves through that call
    // before any row is offered.
    throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                             l10n::text("There are no reports of the ledger \"%1\".",
                                        "Il n'y a pas de rapports du grand livre « %1 ».")
                                 .arg(QString::fromStdString(ledger))
                                 .toStdString());
}

outside::LookupList list(const kit::TLinkSection& link)
{
    // The query is chosen per call from the link, so each call can ask for a different ledger.
    return {
        {"List of reports", "Liste des rapports"},
        outside::LookupFolder::DataRoot,
        reportQuery(link.Link_parameter),
        {},
        {
            {"Glmrpt_report", {"Report", "Rapport"}, kit::PickMatch::Prefix},
            {"Glmrpt_desc", {"Description", "Description"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

// Report 0 is excluded in every query, which keeps a chosen report apart from the 0 of a cancel.
extern "C" int GetReport(tamdesk::kit::TLinkSection link)
{
    return tamdesk::outside::pickNumber(link, list);
}
