/*
 * Writes pages to a QDataStream and reads them back, field by field in one fixed order that both
 * sides must keep. Enums and ints travel as qint32, so their stored size does not depend on the
 * platform. An item's shaped glyphs are not written, so a page read back carries only its text and
 * font.
 */
#include "report/PageModel.h"

#include <QDataStream>

namespace tamdesk::report {

namespace {
QDataStream& operator<<(QDataStream& out, const FontSpec& f)
{
    return out << f.family << f.pointSize << f.bold << f.italic << f.underline;
}

QDataStream& operator>>(QDataStream& in, FontSpec& f)
{
    return in >> f.family >> f.pointSize >> f.bold >> f.italic >> f.underline;
}

QDataStream& operator<<(QDataStream& out, const PageItem& i)
{
    out << qint32(i.kind) << i.rect << i.origin << i.text << i.font << qint32(i.alignment)
        << i.clipped << qint32(i.shape) << i.penWidth << qint32(i.band) << qint32(i.item);
    // A flag comes before the picture, so an item without one stores only that flag and not an
    // empty image.
    out << !i.picture.isNull();
    if (!i.picture.isNull())
        out << i.picture;
    return out;
}

QDataStream& operator>>(QDataStream& in, PageItem& i)
{
    // Enums are read into qint32 and cast afterwards, mirroring how they were written.
    qint32 kind, alignment, shape, band, item;
    bool hasPicture = false;
    in >> kind >> i.rect >> i.origin >> i.text >> i.font >> alignment >> i.clipped >> shape
        >> i.penWidth >> band >> item >> hasPicture;
    if (hasPicture)
        in >> i.picture;
    i.kind = PageItem::Kind(kind);
    i.alignment = alignment;
    i.shape = ShapeKind(shape);
    i.band = band;
    i.item = item;
    return in;
}
} // namespace

QDataStream& operator<<(QDataStream& out, const Page& page)
{
    // The item count is written before the items so that the reader knows how many to read and can
    // reserve room for them.
    out << qint32(page.number) << page.size << qint32(page.progressPercent) << quint32(page.items.size());
    for (const PageItem& item : page.items)
        out << item;
    return out;
}

QDataStream& operator>>(QDataStream& in, Page& page)
{
    qint32 number, progress;
    quint32 count;
    in >> number >> page.size >> progress >> count;
    page.number = number;
    page.progressPercent = progress;
    page.items.clear();
    page.items.reserve(count);
    // Reading stops at the first stream error, so a short or damaged stream does not go on making
    // empty items up to the stored count.
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        PageItem item;
        in >> item;
        page.items.push_back(std::move(item));
    }
    return in;
}

} // namespace tamdesk::report
