/*
 * Holds a report's bands and the groups, sub-details and sums built on them. Every band is made
 * through makeBand, which numbers it by its place in bandList_, so bandById and itemById find
 * bands and items by plain integers, and printsPageCount and forEachMask walk every band. Bands
 * made here are kept alive in owned_ and handed out as plain pointers.
 */
#include "report/ReportDefinition.h"

namespace tamdesk::report {

ReportDefinition::ReportDefinition(QString name) : name(std::move(name))
{
    // The six standard bands are made in this order, so their ids are 0 to 5.
    title_ = own(makeBand(BandType::Title, QStringLiteral("Title")));
    pageHeader_ = own(makeBand(BandType::PageHeader, QStringLiteral("PageHeader")));
    columnHeader_ = own(makeBand(BandType::ColumnHeader, QStringLiteral("ColumnHeader")));
    detail_ = own(makeBand(BandType::Detail, QStringLiteral("Detail")));
    summary_ = own(makeBand(BandType::Summary, QStringLiteral("Summary")));
    pageFooter_ = own(makeBand(BandType::PageFooter, QStringLiteral("PageFooter")));
}

std::unique_ptr<Band> ReportDefinition::makeBand(BandType type, const QString& name)
{
    // The id is the band's index in bandList_, which only grows, so bandById(id) gives this band
    // back.
    auto band = std::make_unique<Band>(type, name, 0.0, int(bandList_.size()));
    bandList_.push_back(band.get());
    // Bands that a band makes for itself come through this same function, so they get ids too and
    // are walked by printsPageCount and forEachMask. The lambda holds a pointer to this
    // definition.
    band->makeChild_ = [this](BandType childType, QString childName) {
        return makeBand(childType, childName);
    };
    return band;
}

Band* ReportDefinition::own(std::unique_ptr<Band> band)
{
    owned_.push_back(std::move(band));
    return owned_.back().get();
}

ReportDefinition::Group& ReportDefinition::addGroup(const QString& name,
                                                    std::function<QVariant()> key)
{
    Band* header = own(makeBand(BandType::GroupHeader, name + QStringLiteral("Header")));
    Band* footer = own(makeBand(BandType::GroupFooter, name + QStringLiteral("Footer")));
    // The header and footer are named after the group: "Region" gives "RegionHeader" and
    // "RegionFooter".
    return groups_.emplace_back(Group{std::move(key), header, footer});
}

ReportDefinition::SubDetail& ReportDefinition::addSubDetail(const QString& name,
                                                            DataSource& source)
{
    // The header and footer of a sub-detail take the group band types; only its middle band is of
    // type SubDetail.
    Band* header = own(makeBand(BandType::GroupHeader, name + QStringLiteral("Header")));
    Band* band = own(makeBand(BandType::SubDetail, name));
    Band* footer = own(makeBand(BandType::GroupFooter, name + QStringLiteral("Footer")));
    return subDetails_.emplace_back(SubDetail{&source, header, band, footer});
}

Sum& ReportDefinition::addSum(std::function<QVariant()> value, const Band& over,
                              const Band* resetAfter)
{
    return sums_.emplace_back(std::move(value), over, resetAfter);
}

Band* ReportDefinition::bandById(int id) const
{
    // An id out of range, negative ones included, gives null rather than failing.
    return id >= 0 && id < int(bandList_.size()) ? bandList_[id] : nullptr;
}

const ReportItem* ReportDefinition::itemById(int band, int item) const
{
    const Band* b = bandById(band);
    if (!b || item < 0 || item >= int(b->items().size()))
        return nullptr;
    return b->items()[item].get();
}

bool ReportDefinition::printsPageCount() const
{
    // A single page-count or page-of-pages item in any band is enough.
    for (const Band* band : bandList_)
        for (const auto& item : band->items())
            if (item->kind == ReportItem::Kind::SystemData
                && (item->system == SystemData::PageCount || item->system == SystemData::PageOfPages))
                return true;
    return false;
}

void ReportDefinition::forEachMask(const std::function<void(QString& mask)>& visit)
{
    // The mask is passed by reference so the visitor can change it in place; only data text and
    // calculated text items are visited.
    for (Band* band : bandList_)
        for (const auto& item : band->items())
            if (item->kind == ReportItem::Kind::DataText || item->kind == ReportItem::Kind::CalcText)
                visit(item->mask);
}

} // namespace tamdesk::report
