/*
 * Opens the parties dataset over the selection with the read-once page cache, then serves it to
 * the report as its master through source_, which is built over parties.
 */
#include "PartyDocument.h"

#include "db/Database.h"

namespace tamdesk::arap {

PartyDocument::PartyDocument(db::Database& company, const QString& name, const PartySelection& selection,
                             std::optional<MinimumBalance> minimum) :
    ReportDocument(name), parties(company), source_(parties)
{
    company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    openSelection(parties, selection, minimum);
    report.master = &source_;
}

} // namespace tamdesk::arap
