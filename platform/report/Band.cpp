/*
 * Builds a band's items. Each add method creates an owned item through add, fills the fields its
 * kind uses and returns a reference for further setup. Items are found by name without regard to
 * case, and the child band is made on first request.
 */
#include "report/Band.h"

namespace tamdesk::report {

Band::Band(BandType type, QString name, double height, int id) :
    height(height), type_(type), name_(std::move(name)), id_(id)
{
}

ReportItem& Band::add(ReportItem::Kind kind, const QString& name, QRectF geometry)
{
    // Holding items by unique_ptr keeps each item's address fixed as the vector grows, so
    // references returned earlier stay valid when more items are added.
    items_.push_back(std::make_unique<ReportItem>(kind, name, geometry));
    // The id is the item's zero-based position in the band: the first item gets 0, the third gets
    // 2.
    items_.back()->id = int(items_.size()) - 1;
    return *items_.back();
}

ReportItem& Band::addLabel(const QString& name, const QString& caption, QRectF geometry)
{
    ReportItem& item = add(ReportItem::Kind::Label, name, geometry);
    item.caption = caption;
    return item;
}

ReportItem& Band::addDataText(const QString& name, const QString& field, QRectF geometry,
                              DataSource* source)
{
    ReportItem& item = add(ReportItem::Kind::DataText, name, geometry);
    item.field = field;
    item.source = source;
    return item;
}

ReportItem& Band::addCalcText(const QString& name, std::function<QVariant()> expression,
                              QRectF geometry)
{
    ReportItem& item = add(ReportItem::Kind::CalcText, name, geometry);
    item.expression = std::move(expression);
    return item;
}

ReportItem& Band::addSystemData(const QString& name, SystemData data, QRectF geometry,
                                const QString& caption)
{
    ReportItem& item = add(ReportItem::Kind::SystemData, name, geometry);
    item.system = data;
    item.caption = caption;
    return item;
}

ReportItem& Band::addShape(const QString& name, ShapeKind shape, QRectF geometry)
{
    ReportItem& item = add(ReportItem::Kind::Shape, name, geometry);
    item.shape = shape;
    return item;
}

ReportItem& Band::addPicture(const QString& name, const QImage& picture, QRectF geometry)
{
    ReportItem& item = add(ReportItem::Kind::Picture, name, geometry);
    item.picture = picture;
    return item;
}

ReportItem& Band::addRichText(const QString& name, const QString& html, QRectF geometry)
{
    ReportItem& item = add(ReportItem::Kind::RichText, name, geometry);
    // Rich text keeps its HTML in caption, the same field a label uses for its text.
    item.caption = html;
    return item;
}

ReportItem* Band::item(const QString& name) const
{
    // Case-insensitive, and the first match wins: with duplicate names the earliest added item is
    // returned; with no match the result is null.
    for (const auto& item : items_)
        if (item->name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

Band& Band::child()
{
    // Made only on the first call and named after this band plus "Child" ("Detail" gives
    // "DetailChild"); later calls return the same band.
    if (!child_)
        child_ = makeChild_(BandType::Child, name_ + QStringLiteral("Child"));
    return *child_;
}

} // namespace tamdesk::report
