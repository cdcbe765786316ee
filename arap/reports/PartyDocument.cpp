#include "PartyDocument.h"

#include "db/Database.h"

#include <utility>

namespace tamdesk::arap {

PartyDocument::PartyDocument(db::Database& company, const QString& name, const PartySelection& selection,
                             std::optional<MinimumBalance> minimum,
                             std::function<bool(const db::Dataset&)> alsoKeeps) :
    ReportDocument(name), parties(company), source_(parties)
{
    company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    openSelection(parties, selection, minimum, std::move(alsoKeeps));
    report.master = &source_;
}

} // namespace tamdesk::arap
