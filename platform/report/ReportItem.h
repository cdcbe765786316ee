#pragma once
// One design item of a band: a label, a data text bound to a field, a calculated text, system data
// (page number, page count, print date or time), a shape, a picture or rich text. Geometry is in
// design units relative to the band's top-left corner. Hooks may change any field between rows.
#include "report/FontSpec.h"
#include "report/PageModel.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tamdesk::report {

class DataSource;

// Page number and page count fill "%1" of the caption; PageOfPages fills "%1" with the page number
// and "%2" with the page count ("Page %1 of %2").
enum class SystemData { PageNumber, PageCount, PageOfPages, Date, Time };

class ReportItem {
public:
    enum class Kind { Label, DataText, CalcText, SystemData, Shape, Picture, RichText };

    ReportItem(Kind kind, QString name, QRectF geometry) :
        kind(kind), name(std::move(name)), geometry(geometry) {}

    Kind kind;
    QString name;                    // the design control's name
    QRectF geometry;                 // design units, within the band
    std::optional<FontSpec> font;    // the report's font when empty
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
    bool autoSize = false;           // the width follows the text (from the left, centre or right)
    bool stretch = false;            // the text wraps within the width and the band grows with it

    QString caption;                 // a label's text; for system data "%1" is the value
    DataSource* source = nullptr;    // data text: the source read (the band's own when empty);
                                     // a field the source does not have stops the run
    QString field;                   // data text, or rich text from a field
    std::function<QVariant()> expression; // calculated text
    QString mask;                    // number or date mask of data and calculated texts
    SystemData system = SystemData::PageNumber;
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 1.0;
    QImage picture;

    int id = -1;                     // position in its band, set by the band

    bool isText() const { return kind != Kind::Shape && kind != Kind::Picture; }
};

} // namespace tamdesk::report
