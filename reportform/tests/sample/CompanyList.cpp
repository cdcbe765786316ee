/*
 * Builds the sample company list without widgets. It reads every row of the data root's comp
 * table, keeps those whose code lies in the from–to range, and copies them into an in-memory
 * source. That source becomes the report's master, and the report then gets its heading and three
 * columns.
 */
#include "CompanyList.h"

#include "db/Dataset.h"
#include "kit/core/CodeRange.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"
#include "reportform/Columns.h"

namespace tamdesk::reportform::sample {

namespace {
// The document owns the memory source, so report.master stays valid for as long as the document
// lives.
struct CompanyList : ReportDocument {
    CompanyList() : ReportDocument(QStringLiteral("List of Companies")), companies({"Comp_Code", "Comp_Name", "Comp_city"}) {}
    report::MemorySource companies;
};
} // namespace

std::unique_ptr<ReportDocument> buildCompanyList(db::Database& dataRoot, const QString& from, const QString& to,
                                                 const ReportHeading& heading)
{
    auto document = std::make_unique<CompanyList>();
    db::Dataset companies(dataRoot);
    companies.setTableName("comp");
    companies.open();
    for (companies.first(); !companies.eof() && !companies.isEmpty(); companies.next()) {
        const std::int64_t code = companies.field("Comp_Code").asInteger();
        // The code is compared as a number, so 12 falls outside a range of 2 to 3.
        if (kitcore::codeRange(from, to).contains(code))
            document->companies.append({qint64(code), QString::fromStdString(companies.field("Comp_Name").asText()),
                                        QString::fromStdString(companies.field("Comp_city").asText())});
    }
    // The table is closed once its rows are copied; the report reads only the memory source.
    companies.close();
    report::ReportDefinition& report = document->report;
    report.master = &document->companies;
    report::Band& header = setUpReport(report, heading, l10n::text("List of Companies", "Liste des compagnies"));
    // The columns use the source's field names in the source's order, each with its heading in
    // both languages.
    addColumns(report, header,
               {{"Comp_Code", 0, 60, {"Company", "Compagnie"}},
                {"Comp_Name", 70, 300, {"Name", "Nom"}},
                {"Comp_city", 380, 200, {"City", "Ville"}}});
    return document;
}

} // namespace tamdesk::reportform::sample
