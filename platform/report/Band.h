#pragma once
// A band of a report: a strip of design items printed as a whole, with its options and hooks. The
// before-print hook runs for each row before layout and may hide items or the whole band (false);
// the after-print hook runs once the band is placed. A child band prints right after its parent.
#include "report/ReportItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace tamdesk::report {

enum class BandType {
    Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetail, GroupFooter, Child, Summary,
    PageFooter,
};

struct PrintContext {
    int pageNumber = 0;
    bool countingPass = false; // the first pass that only counts pages for "page x of y"
    // The page number within the current master row: 1 on the page its first band prints on (a
    // client's statement, a document), counting on while the row lasts.
    int masterPageNumber = 0;
    // For the page footer: whether the page it closes is the last page of its master row (the next
    // page starts another row, or the report ends).
    bool closesMaster = false;
};

class Band {
public:
    Band(BandType type, QString name, double height, int id);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandType type() const { return type_; }
    const QString& name() const { return name_; }
    int id() const { return id_; }

    double height;
    bool forceNewPage = false; // starts on a new page unless it would be the first band on it
    std::function<bool(const PrintContext&)> beforePrint;
    std::function<void(const PrintContext&)> afterPrint;

    ReportItem& addLabel(const QString& name, const QString& caption, QRectF geometry);
    ReportItem& addDataText(const QString& name, const QString& field, QRectF geometry,
                            DataSource* source = nullptr);
    ReportItem& addCalcText(const QString& name, std::function<QVariant()> expression,
                            QRectF geometry);
    ReportItem& addSystemData(const QString& name, SystemData data, QRectF geometry,
                              const QString& caption = QStringLiteral("%1"));
    ReportItem& addShape(const QString& name, ShapeKind shape, QRectF geometry);
    ReportItem& addPicture(const QString& name, const QImage& picture, QRectF geometry);
    ReportItem& addRichText(const QString& name, const QString& html, QRectF geometry);

    const std::vector<std::unique_ptr<ReportItem>>& items() const { return items_; }
    ReportItem* item(const QString& name) const;

    // The band printed right after this one (created on first use).
    Band& child();
    Band* childBand() const { return child_.get(); }

private:
    friend class ReportDefinition;
    ReportItem& add(ReportItem::Kind kind, const QString& name, QRectF geometry);

    BandType type_;
    QString name_;
    int id_;
    std::vector<std::unique_ptr<ReportItem>> items_;
    std::unique_ptr<Band> child_;
    std::function<std::unique_ptr<Band>(BandType, QString)> makeChild_;
};

} // namespace tamdesk::report
