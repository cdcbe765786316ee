/*
 * Builds the chart of accounts report document. One pass over the company's accounts keeps those
 * that inChartRange accepts and copies each one's number, description and type into an in-memory
 * source. The report's master band iterates that source, under a heading and three columns. The
 * returned document owns both the source and the report definition that points at it, so the two
 * live and die together.
 */
#include "ChartReport.h"
#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

#include "ledger/AccountReader.h"

#include "l10n/Text.h"
#include "report/MemorySource.h"
#include "reportform/Columns.h"

namespace tamdesk::gl {

bool inChartRange(std::int64_t account, const QString& fromAccount, const QString& toAccount)
{
    return kitcore::codeRange(fromAccount, toAccount).contains(account);
}

namespace {
struct ChartReport : reportform::ReportDocument {
    // These three source field names must match the column names given to addColumns below, or the
    // columns find no data.
    ChartReport() : ReportDocument(QStringLiteral("Chart of Accounts")), accounts({"Glm_account", "Glm_description", "Glm_type"}) {}
    report::MemorySource accounts;
};
} // namespace

std::unique_ptr<reportform::ReportDocument> buildChartReport(db::Database& company, const QString& fromAccount,
                                                            const QString& toAccount, const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<ChartReport>();
    // Rows are appended in the order forEachAccount yields them; nothing here sorts them.
    ledger::forEachAccount(company, [&](const ledger::AccountRow& row) {
        if (inChartRange(row.account, fromAccount, toAccount))
            document->accounts.append({qint64(row.account), QString::fromStdString(row.description),
                                       QString::fromStdString(row.type)});
    });
    report::ReportDefinition& report = document->report;
    // The master points into the document's own member, so it stays valid exactly as long as the
    // returned document does.
    report.master = &document->accounts;
    report::Band& header = reportform::setUpReport(report, heading, l10n::text("Chart of Accounts", "Charte des comptes"));
    // Each column's numbers are its left edge and width: the account number takes 0 to 90, the
    // description 100 to 510 and the type 520 to 670.
    reportform::addColumns(report, header,
                           {{"Glm_account", 0, 90, {"Account #", "Compte"}},
                            {"Glm_description", 100, 410, {"Description", "Description"}},
                            {"Glm_type", 520, 150, {"Type", "Type"}}});
    return document;
}

} // namespace tamdesk::gl
