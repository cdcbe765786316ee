#include "outside/ostrel/ostrel.h"

#include "outside/common/Lookup.h"

#include <QString>

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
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
    if (chosen && chosen->kind() == tamdesk::db::Value::Kind::Integer)
        return int(chosen->toInt());
    bool ok = false;
    const int preset = QString::fromStdString(link.Link_parameter).trimmed().toInt(&ok);
    return ok ? preset : 0;
}
