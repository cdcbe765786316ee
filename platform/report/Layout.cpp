#include "report/Layout.h"

#include "l10n/Formatter.h"
#include "report/DataSource.h"
#include "report/FontTable.h"
#include "report/PageSink.h"
#include "report/ReportDefinition.h"
#include "report/StoredTextDocument.h"
#include "report/TextMeasure.h"
#include "report/ValueText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace tamdesk::report {

namespace {

constexpr double tolerance = 0.01; // design units: rounding noise in heights never breaks a page

struct Cancelled {};

PageItem pageItem(PageItem::Kind kind, const Band& band, const ReportItem& item, QRectF rect)
{
    PageItem out;
    out.kind = kind;
    out.rect = rect;
    out.band = band.id();
    out.item = item.id;
    return out;
}

// Counts pages without keeping them: the first pass of a report that prints "page x of y".
class CountingSink : public PageSink {
public:
    void page(Page&&) override { ++count; }
    int count = 0;
};

class LayoutEngine {
public:
    LayoutEngine(ReportDefinition& report, PageSink& sink, const RunOptions& options,
                 const l10n::Formatter& formatter, int pageCount, bool counting) :
        report_(report), sink_(sink), options_(options), formatter_(formatter),
        pageCount_(pageCount), counting_(counting), area_(report.page.printableRect())
    {
    }

    RunStatus run();
    int pagesMade() const { return pageNumber_; }

private:
    enum class Placement { Flow, Fixed };
    // A band laid out relative to its own top-left corner, before it is placed on a page.
    struct LaidBand {
        std::vector<PageItem> items;
        std::vector<std::pair<std::size_t, const ReportItem*>> pageDependent;
        double height = 0;
    };

    void printGroupHeaders(std::size_t from);
    void printGroupFooters(std::size_t from);
    void printSubDetails();
    void printBand(Band& band, DataSource* rows, Placement placement = Placement::Flow);
    // Lays the band out into `laid`, whose item storage is reused from an earlier band.
    void layOut(const Band& band, DataSource* rows, LaidBand& laid);
    LaidBand spareLaidBand();
    void layOutText(LaidBand& laid, const Band& band, const ReportItem& item, const QString& text);
    // Lays a text out into `out`, an item made by default or by this function before: the band's
    // items are made where they are kept, not made apart and moved there.
    void layOutTextItem(PageItem& out, const Band& band, const ReportItem& item, const QString& text, QRectF rect);
    void place(LaidBand& laid, const Band& band, QPointF at);
    QString textOf(const ReportItem& item, DataSource* rows);
    QString systemText(const ReportItem& item) const;
    void startPage();
    void finishPage(bool last);
    void printPageFooter();
    void closeColumnRow();
    void checkCancel() const;
    PrintContext context() const { return PrintContext{pageNumber_, counting_, masterPage_, closesMaster_}; }
    // Whether a body band placed at the current position would start past the report's body length.
    bool pastBodyLength() const;
    std::vector<QVariant> groupKeys() const;

    ReportDefinition& report_;
    PageSink& sink_;
    const RunOptions& options_;
    const l10n::Formatter& formatter_;
    const int pageCount_;
    const bool counting_;
    const QRectF area_;
    TextMeasure measure_;
    // A data item's field, found by name at its first row, and the texts of its values.
    struct FieldRead {
        int index;
        ValueTextMemo text;
    };
    std::unordered_map<const ReportItem*, FieldRead> fieldReads_;
    // Laid bands already placed, kept for their storage: a band placed while another waits (a page
    // footer and header before the band that did not fit) takes a second one.
    std::vector<LaidBand> spareLaidBands_;
    std::size_t lastPageItems_ = 0;

    Page page_;
    int pageNumber_ = 0;
    int masterPage_ = 0;
    bool closesMaster_ = false;
    double bodyTop_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool bodyOnPage_ = false;
    int column_ = 0;
    double rowHeight_ = 0;
    qint64 rowsDone_ = 0;
    // The master stands on a row read ahead, none of whose bands is on the page yet; the sums reset
    // since the last of the page's rows printed, with the totals they had then.
    bool masterAhead_ = false;
    std::vector<std::pair<Sum*, QVariant>> resetTotals_;
    std::optional<qint64> rowsTotal_;
};

RunStatus LayoutEngine::run()
{
    for (Sum& sum : report_.sums())
        sum.reset();
    DataSource* master = report_.master;
    if (master) {
        master->first();
        rowsTotal_ = master->rowCount();
        if (master->eof() && !report_.printIfEmpty)
            return RunStatus::NothingToPrint;
    }
    sink_.begin(report_);
    try {
        startPage();
        if (master && !master->eof()) {
            std::vector<QVariant> keys = groupKeys();
            printGroupHeaders(0);
            for (;;) {
                printBand(report_.detail(), master);
                printSubDetails();
                ++rowsDone_;
                master->next();
                if (master->eof())
                    break;
                masterAhead_ = true;
                std::vector<QVariant> next = groupKeys();
                const auto changed = std::mismatch(keys.begin(), keys.end(), next.begin()).first;
                if (changed == keys.end())
                    continue;
                // Footers print while the group's last row is current, so they show its values.
                const std::size_t level = std::size_t(changed - keys.begin());
                master->prior();
                masterAhead_ = false;
                printGroupFooters(level);
                master->next();
                masterAhead_ = true;
                printGroupHeaders(level);
                keys = std::move(next);
            }
            printGroupFooters(0);
        }
        printBand(report_.summary(), master);
        finishPage(true);
    } catch (const Cancelled&) {
        sink_.end(false);
        return RunStatus::Cancelled;
    } catch (...) {
        sink_.end(false);
        throw;
    }
    sink_.end(true);
    return RunStatus::Completed;
}

std::vector<QVariant> LayoutEngine::groupKeys() const
{
    std::vector<QVariant> keys;
    for (const auto& group : report_.groups())
        keys.push_back(group.key());
    return keys;
}

void LayoutEngine::printGroupHeaders(std::size_t from)
{
    for (std::size_t n = from; n < report_.groups().size(); ++n)
        printBand(*report_.groups()[n].header, report_.master);
}

void LayoutEngine::printGroupFooters(std::size_t from)
{
    for (std::size_t n = report_.groups().size(); n-- > from;)
        printBand(*report_.groups()[n].footer, report_.master);
}

void LayoutEngine::printSubDetails()
{
    for (const auto& sub : report_.subDetails()) {
        sub.source->first();
        if (sub.source->eof() && !sub.printIfEmpty)
            continue;
        printBand(*sub.header, sub.source);
        for (; !sub.source->eof(); sub.source->next())
            printBand(*sub.band, sub.source);
        printBand(*sub.footer, sub.source);
    }
}

void LayoutEngine::printBand(Band& band, DataSource* rows, Placement placement)
{
    const bool across = band.type() == BandType::Detail && report_.columns > 1;
    if (!across)
        closeColumnRow();
    if (band.beforePrint && !band.beforePrint(context()))
        return;
    LaidBand laid = spareLaidBand();
    layOut(band, rows, laid);
    if (placement == Placement::Flow) {
        if (band.forceNewPage && bodyOnPage_) {
            closeColumnRow();
            finishPage(false);
            startPage();
        }
        // A band that does not fit goes to the next page, unless it is the first on its page
        // (a band taller than a page is cut rather than pushed on forever).
        if (column_ == 0 && bodyOnPage_ && (y_ + laid.height > bottom_ + tolerance || pastBodyLength())) {
            finishPage(false);
            startPage();
        }
    }
    const double columnWidth = area_.width() / std::max(1, report_.columns);
    place(laid, band, QPointF(area_.left() + (across ? column_ * columnWidth : 0), y_));
    if (across) {
        rowHeight_ = std::max(rowHeight_, laid.height);
        if (++column_ == report_.columns)
            closeColumnRow();
    } else {
        y_ += laid.height;
    }
    spareLaidBands_.push_back(std::move(laid));
    if (placement == Placement::Flow) {
        bodyOnPage_ = true;
        if (masterAhead_) {
            masterAhead_ = false;
            masterPage_ = 1;
            resetTotals_.clear();
        }
    }

    for (Sum& sum : report_.sums())
        if (&sum.over() == &band)
            sum.add();
    if (band.afterPrint)
        band.afterPrint(context());
    for (Sum& sum : report_.sums())
        if (sum.resetAfter() == &band) {
            resetTotals_.emplace_back(&sum, sum.total());
            sum.reset();
        }
    if (Band* child = band.childBand())
        printBand(*child, rows, placement);
    checkCancel();
}

bool LayoutEngine::pastBodyLength() const
{
    return report_.bodyLength > 0 && y_ >= bodyTop_ + report_.bodyLength - tolerance;
}

void LayoutEngine::closeColumnRow()
{
    if (column_ == 0)
        return;
    y_ += rowHeight_;
    column_ = 0;
    rowHeight_ = 0;
}

LayoutEngine::LaidBand LayoutEngine::spareLaidBand()
{
    if (spareLaidBands_.empty())
        return {};
    LaidBand laid = std::move(spareLaidBands_.back());
    spareLaidBands_.pop_back();
    laid.items.clear();
    laid.pageDependent.clear();
    return laid;
}

void LayoutEngine::layOut(const Band& band, DataSource* rows, LaidBand& laid)
{
    laid.height = band.height;
    for (const auto& itemPtr : band.items()) {
        const ReportItem& item = *itemPtr;
        if (!item.visible)
            continue;
        switch (item.kind) {
        case ReportItem::Kind::Shape: {
            PageItem shape = pageItem(PageItem::Kind::Shape, band, item, item.geometry);
            shape.shape = item.shape;
            shape.penWidth = item.penWidth;
            laid.items.push_back(std::move(shape));
            break;
        }
        case ReportItem::Kind::Picture: {
            PageItem picture = pageItem(PageItem::Kind::Picture, band, item, item.geometry);
            picture.picture = item.picture;
            laid.items.push_back(std::move(picture));
            break;
        }
        case ReportItem::Kind::RichText: {
            PageItem rich = pageItem(PageItem::Kind::RichText, band, item, item.geometry);
            rich.text = item.field.isEmpty() ? item.caption : textOf(item, rows);
            rich.font = item.font.value_or(report_.font);
            if (item.stretch) {
                StoredTextDocument document;
                document.documentLayout()->setPaintDevice(FontTable::measureDevice());
                document.setDefaultFont(FontTable::font(rich.font));
                document.setDocumentMargin(0);
                document.setHtml(rich.text);
                document.setTextWidth(item.geometry.width() * FontTable::measureScale);
                const double grown = document.size().height() / FontTable::measureScale;
                if (grown > rich.rect.height()) {
                    laid.height = std::max(laid.height, band.height + grown - rich.rect.height());
                    rich.rect.setHeight(grown);
                }
            }
            laid.items.push_back(std::move(rich));
            break;
        }
        case ReportItem::Kind::SystemData:
            laid.pageDependent.emplace_back(laid.items.size(), &item);
            layOutTextItem(laid.items.emplace_back(), band, item, QString(), item.geometry);
            break;
        default:
            layOutText(laid, band, item, textOf(item, rows));
            break;
        }
    }
}

void LayoutEngine::layOutText(LaidBand& laid, const Band& band, const ReportItem& item,
                              const QString& text)
{
    if (text.isEmpty())
        return;
    if (!item.stretch) {
        layOutTextItem(laid.items.emplace_back(), band, item, text, item.geometry);
        return;
    }
    // A stretching text wraps within its width; its band grows by what the text needs beyond the
    // item's designed height.
    const FontSpec font = item.font.value_or(report_.font);
    const double lineHeight = measure_.lineSpacing(font);
    const QStringList lines = measure_.wrap(font, text, item.geometry.width());
    QRectF rect(item.geometry.topLeft(), QSizeF(item.geometry.width(), lineHeight));
    for (const QString& line : lines) {
        if (!line.isEmpty())
            layOutTextItem(laid.items.emplace_back(), band, item, line, rect);
        rect.translate(0, lineHeight);
    }
    const double needed = lineHeight * lines.size();
    if (needed > item.geometry.height())
        laid.height = std::max(laid.height, band.height + needed - item.geometry.height());
}

void LayoutEngine::layOutTextItem(PageItem& out, const Band& band, const ReportItem& item, const QString& text,
                                  QRectF rect)
{
    out.kind = PageItem::Kind::Text;
    out.band = band.id();
    out.item = item.id;
    out.text = text;
    out.font = item.font.value_or(report_.font);
    out.alignment = int(item.alignment);
    auto line = measure_.line(out.font, text);
    const double width = line.width;
    out.shaped.shaped = std::move(line.shaped);
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    if (item.autoSize && !item.stretch) {
        const double grow = width - rect.width();
        if (horizontal & Qt::AlignRight)
            rect.setLeft(rect.left() - grow);
        else if (horizontal & Qt::AlignHCenter)
            rect.adjust(-grow / 2, 0, grow / 2, 0);
        else
            rect.setWidth(width);
    }
    double x = rect.left();
    if (horizontal & Qt::AlignRight)
        x = rect.right() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    out.rect = rect;
    out.origin = QPointF(x, rect.top() + measure_.ascent(out.font));
    out.clipped = width > rect.width() + tolerance;
}

void LayoutEngine::place(LaidBand& laid, const Band& band, QPointF at)
{
    for (const auto& [index, item] : laid.pageDependent)
        layOutTextItem(laid.items[index], band, *item, systemText(*item), item->geometry);
    for (PageItem& item : laid.items) {
        if (item.kind == PageItem::Kind::Text && item.text.isEmpty())
            continue;
        item.rect.translate(at);
        item.origin += at;
        page_.items.push_back(std::move(item));
    }
}

QString LayoutEngine::textOf(const ReportItem& item, DataSource* rows)
{
    switch (item.kind) {
    case ReportItem::Kind::Label:
        return item.caption;
    case ReportItem::Kind::CalcText:
        return valueText(item.expression ? item.expression() : QVariant(), item.mask, formatter_);
    case ReportItem::Kind::DataText:
    case ReportItem::Kind::RichText: {
        const DataSource* source = item.source ? item.source : rows ? rows : report_.master;
        if (!source)
            return {};
        auto found = fieldReads_.find(&item);
        if (found == fieldReads_.end()) {
            const int index = source->fieldIndex(item.field);
            if (index < 0) // a misspelt field would otherwise print blanks without a word
                throw std::invalid_argument("report item " + item.name.toStdString()
                                            + " reads the unknown field " + item.field.toStdString());
            found = fieldReads_.emplace(&item, FieldRead{index, {}}).first;
        }
        FieldRead& read = found->second;
        return read.text.text(source->value(read.index), item.mask, formatter_);
    }
    default:
        return {};
    }
}

QString LayoutEngine::systemText(const ReportItem& item) const
{
    const QDateTime& at = options_.printedAt;
    switch (item.system) {
    case SystemData::PageNumber: return item.caption.arg(pageNumber_);
    case SystemData::PageCount: return item.caption.arg(pageCount_);
    case SystemData::PageOfPages: return item.caption.arg(pageNumber_).arg(pageCount_);
    case SystemData::Date:
        return item.caption.arg(options_.dateMask.isEmpty()
                                    ? formatter_.shortDate(at.date())
                                    : formatter_.formatDate(options_.dateMask, at.date()));
    case SystemData::Time:
        return item.caption.arg(formatter_.formatTime(
            options_.timeMask.isEmpty() ? formatter_.formats().longTimeFormat : options_.timeMask,
            at.time()));
    }
    return {};
}

void LayoutEngine::startPage()
{
    ++pageNumber_;
    // A page started for a master row read ahead is that row's first page.
    masterPage_ = masterAhead_ ? 1 : masterPage_ + 1;
    page_ = Page();
    // The pages of a report hold about as many items each: grown once, not item by item.
    page_.items.reserve(lastPageItems_);
    page_.number = pageNumber_;
    page_.size = report_.page.pageSize();
    y_ = area_.top();
    bottom_ = area_.bottom() - report_.pageFooter().height;
    bodyOnPage_ = false;
    column_ = 0;
    rowHeight_ = 0;
    if (pageNumber_ > 1 || report_.firstPageHeader)
        printBand(report_.pageHeader(), report_.master, Placement::Fixed);
    if (pageNumber_ == 1)
        printBand(report_.title(), report_.master, Placement::Fixed);
    printBand(report_.columnHeader(), report_.master, Placement::Fixed);
    bodyTop_ = y_;
}

void LayoutEngine::finishPage(bool last)
{
    closeColumnRow();
    if (!last || report_.lastPageFooter) {
        y_ = area_.bottom() - report_.pageFooter().height;
        closesMaster_ = last || masterAhead_;
        printPageFooter();
        closesMaster_ = false;
    }
    if (rowsTotal_ && *rowsTotal_ > 0)
        page_.progressPercent = int(rowsDone_ * 100 / *rowsTotal_);
    else
        page_.progressPercent = last ? 100 : 0;
    lastPageItems_ = page_.items.size();
    sink_.page(std::move(page_));
    page_ = Page();
}

// A page footer closes the rows printed on its page. Their sums may have been reset after them (by
// a group footer, say) and the master may stand on a row read ahead, none of whose bands is on the
// page (a client or document that starts on a new page): the footer prints with the page's last
// row current and the totals as they were before those resets, so a client's or a document's footer
// never shows the next one's values.
void LayoutEngine::printPageFooter()
{
    std::vector<std::pair<Sum*, QVariant>> closed = resetTotals_;
    for (auto& [sum, total] : closed)
        total = sum->exchangeTotal(std::move(total));
    const bool stepBack = masterAhead_;
    if (stepBack)
        report_.master->prior();
    printBand(report_.pageFooter(), report_.master, Placement::Fixed);
    if (stepBack)
        report_.master->next();
    for (auto& [sum, total] : closed)
        sum->exchangeTotal(std::move(total));
}

void LayoutEngine::checkCancel() const
{
    if (sink_.cancelRequested())
        throw Cancelled{};
}

} // namespace

bool hasNothingToPrint(ReportDefinition& report)
{
    if (!report.master || report.printIfEmpty)
        return false;
    report.master->first();
    return report.master->eof();
}

RunResult layoutReport(ReportDefinition& report, PageSink& sink, const RunOptions& given)
{
    // One date and time for the whole run, both passes and every page.
    RunOptions options = given;
    if (!options.printedAt.isValid())
        options.printedAt = QDateTime::currentDateTime();
    const l10n::Formatter inForce;
    const l10n::Formatter& formatter = options.formatter ? *options.formatter : inForce;
    int pageCount = 0;
    if (report.printsPageCount()) {
        CountingSink counter;
        LayoutEngine first(report, counter, options, formatter, 0, true);
        const RunStatus status = first.run();
        if (status != RunStatus::Completed)
            return RunResult{status, 0};
        pageCount = counter.count;
    }
    LayoutEngine engine(report, sink, options, formatter, pageCount, false);
    const RunStatus status = engine.run();
    return RunResult{status, status == RunStatus::Completed ? engine.pagesMade() : 0};
}

} // namespace tamdesk::report
