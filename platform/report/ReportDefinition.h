#pragma once
// A report: its paper, font and options, its bands over a master data source (title, page header,
// column header, groups with header and footer, detail, sub-details with their own header and
// footer, summary, page footer), and its running sums. Every band exists from the start with no
// height and no items, so a report sets up only the bands it prints.
#include "l10n/MaskedItems.h"
#include "report/Band.h"
#include "report/PageSetup.h"
#include "report/Sum.h"

#include <deque>
#include <memory>
#include <vector>

namespace tamdesk::report {

class DataSource;

class ReportDefinition : public l10n::MaskedItems {
public:
    // A break on the master rows: the footer closes a run of equal keys, the header opens one.
    struct Group {
        std::function<QVariant()> key;
        Band* header;
        Band* footer;
    };
    // Rows of a detail source printed under each master row; its header and footer print only
    // when it has rows, unless printIfEmpty is set.
    struct SubDetail {
        DataSource* source;
        Band* header;
        Band* band;
        Band* footer;
        bool printIfEmpty = false;
    };

    explicit ReportDefinition(QString name = {});
    ReportDefinition(const ReportDefinition&) = delete;
    ReportDefinition& operator=(const ReportDefinition&) = delete;

    QString name;
    // The report's title in the user's language, which captions its preview window; a report
    // without one is captioned as the window it is previewed from.
    QString caption;
    PageSetup page;
    FontSpec font;
    DataSource* master = nullptr;
    int columns = 1;             // the detail band printed this many times across (labels)
    bool printIfEmpty = true;    // false: a master source without rows produces nothing
    bool firstPageHeader = true; // the page header also prints on the first page
    bool lastPageFooter = true;  // the page footer also prints on the last page
    // The height of the body below the page's headers (design units): a body band whose top would
    // lie at or past it starts a new page, whatever room is left above the page footer. Zero: the
    // body runs down to the page footer.
    double bodyLength = 0;

    Band& title() { return *title_; }
    Band& pageHeader() { return *pageHeader_; }
    Band& columnHeader() { return *columnHeader_; }
    Band& detail() { return *detail_; }
    Band& summary() { return *summary_; }
    Band& pageFooter() { return *pageFooter_; }

    Group& addGroup(const QString& name, std::function<QVariant()> key);
    SubDetail& addSubDetail(const QString& name, DataSource& source);
    const std::deque<Group>& groups() const { return groups_; }
    const std::deque<SubDetail>& subDetails() const { return subDetails_; }
    std::deque<SubDetail>& subDetails() { return subDetails_; }

    // A sum of value over the rows that band over prints, reset after resetAfter prints (never
    // reset when null).
    Sum& addSum(std::function<QVariant()> value, const Band& over, const Band* resetAfter = nullptr);
    const std::deque<Sum>& sums() const { return sums_; }
    std::deque<Sum>& sums() { return sums_; }

    Band* bandById(int id) const;
    const ReportItem* itemById(int band, int item) const;
    // Every band, in id order.
    const std::vector<Band*>& bands() const { return bandList_; }
    // Whether any item prints the page count (the layout then counts pages first).
    bool printsPageCount() const;

    // The masks of data and calculated texts, for the regional currency settings.
    void forEachMask(const std::function<void(QString& mask)>& visit) override;

private:
    std::unique_ptr<Band> makeBand(BandType type, const QString& name);
    Band* own(std::unique_ptr<Band> band);

    std::vector<std::unique_ptr<Band>> owned_;
    std::vector<Band*> bandList_;
    Band* title_;
    Band* pageHeader_;
    Band* columnHeader_;
    Band* detail_;
    Band* summary_;
    Band* pageFooter_;
    std::deque<Group> groups_;
    std::deque<SubDetail> subDetails_;
    std::deque<Sum> sums_;
};

} // namespace tamdesk::report
