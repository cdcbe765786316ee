/*
 * Assembles the statement report. It reads the designed layout and printable page, the aging
 * limits from the control record and the company row. It then builds a document that owns the
 * client and line sources and wires the bands to them. A zero-height detail band forces each
 * client onto a new page, and the lines print as its sub-detail. The page header stamps the page
 * number into the clients source, and the footer prints only when the master closes. Each layout
 * label goes to the band of its section.
 */
#include "Statements.h"

#include "StatementSources.h"

#include "sysmgr/formlayout/LayoutPrint.h"
#include "sysmgr/formlayout/LayoutStore.h"
#include "sysmgr/formlayout/PageRules.h"
#include "sysmgr/formlayout/PrintData.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "report/Units.h"

namespace tamdesk::ar {

namespace {

using formlayout::Section;

struct StatementDocument : reportform::ReportDocument {
    StatementDocument(db::Database& company, const StatementSelection& selection, const StatementTerms& terms) :
        ReportDocument(QStringLiteral("Tdw48_qrfrm1")), clients(company, selection, terms), lines(clients)
    {
    }
    // Declared before lines, which is built from it, because member order sets construction order.
    StatementClients clients;
    StatementLines lines;
    std::unique_ptr<formlayout::RowLookup> companyRow;
};

arap::AgingPeriods agingPeriods(db::Database& company)
{
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    control.first();
    arap::AgingPeriods periods;
    if (!control.eof()) {
        // Limit n comes from the field Ctrl_ar_days followed by n+1; an empty control table leaves
        // the periods as AgingPeriods sets them.
        for (std::size_t n = 0; n < periods.limits.size(); ++n)
            periods.limits[n] = int(control.field("Ctrl_ar_days" + std::to_string(n + 1)).asInteger());
    }
    control.close();
    return periods;
}

} // namespace

std::unique_ptr<reportform::ReportDocument> buildStatements(const StatementData& data, const StatementSelection& selection)
{
    data.company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    const formlayout::LayoutSet set = formlayout::statementLayout();
    formlayout::ensureLayoutTables(data.company, set);
    const formlayout::FormLayout layout = formlayout::readLayout(data.company, set);
    const formlayout::PageSizes page = formlayout::readPrintablePage(data.company, set);
    const StatementTerms terms{selection.printDate, selection.yearlyRate, agingPeriods(data.company)};

    auto document = std::make_unique<StatementDocument>(data.company, selection, terms);
    const int companyNumber = data.companyNumber;
    // The company row is found by Comp_Code, whose key comes from a callback returning the company
    // number copied above.
    document->companyRow = std::make_unique<formlayout::RowLookup>(
        formlayout::readTable(data.dataRoot, "comp"), "Comp_Code", [companyNumber] { return QVariant(qint64(companyNumber)); });

    report::ReportDefinition& report = document->report;
    report.master = &document->clients;
    report.printIfEmpty = false;
    formlayout::applyPage(report, page);
    // The transactions stop at the detail length below the heading, whatever room is left.
    report.bodyLength = report::inches(page.detailLength);

    StatementClients& clients = document->clients;
    report::Band& heading = report.pageHeader();
    heading.height = report::inches(page.headerLength);
    heading.beforePrint = [&clients](const report::PrintContext& context) {
        // Cli_page reads this number, so it is the page within the current client's statement.
        clients.setPageNumber(context.masterPageNumber);
        return true;
    };
    report::Band& start = report.detail();
    start.height = 0;
    start.forceNewPage = true;
    auto& rows = report.addSubDetail(QStringLiteral("Detail_band"), document->lines);
    rows.band->height = report::inches(formlayout::detailRowInches);
    report::Band& footer = report.pageFooter();
    footer.height = report::inches(page.footerLength);
    // The footer closes the statement: it prints on the client's last page only.
    footer.beforePrint = [](const report::PrintContext& context) { return context.closesMaster; };

    formlayout::PrintRules rules;
    rules.kind = formlayout::FormKind::Statement;
    StatementDocument* owner = document.get();
    // Layout labels name their source: client and totals both read StatementClients, and an
    // unknown name gets no source.
    rules.source = [owner](const QString& name) -> report::DataSource* {
        if (name == QLatin1String("company"))
            return owner->companyRow.get();
        if (name == QLatin1String("client") || name == QLatin1String("totals"))
            return &owner->clients;
        if (name == QLatin1String("transaction"))
            return &owner->lines;
        return nullptr;
    };
    for (const formlayout::LayoutLabel& label : layout.labels) {
        // Any section other than header or detail goes to the footer.
        report::Band& band = label.section == Section::Header ? heading : label.section == Section::Detail ? *rows.band : footer;
        formlayout::addLayoutLabel(band, label, rules);
    }
    if (layout.picture)
        formlayout::addLayoutPicture(heading, *layout.picture);
    return document;
}

} // namespace tamdesk::ar
