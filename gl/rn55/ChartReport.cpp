#include "ChartReport.h"
#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

#include "ledger/AccountReader.h"

#include "l10n/Text.h"
#include "report/MemorySource.h"

namespace tamdesk::gl {

bool inChartRange(std::int64_t account, const QString& fromAccount, const QString& toAccount)
{
    return kitcore::codeRange(fromAccount, toAccount).contains(account);
}

namespace {
struct ChartReport : exporting::ReportDocument {
    ChartReport() : ReportDocument(QStringLiteral("Chart of Accounts")), accounts({"Glm_account", "Glm_description", "Glm_type"}) {}
    report::MemorySource accounts;
};
} // namespace

std::unique_ptr<exporting::ReportDocument> buildChartReport(db::Database& company, const QString& fromAccount,
                                                            const QString& toAccount, const exporting::ReportHeading& heading)
{
    auto document = std::make_unique<ChartReport>();
    ledger::forEachAccount(company, [&](const ledger::AccountRow& row) {
        if (inChartRange(row.account, fromAccount, toAccount))
            document->accounts.append({qint64(row.account), QString::fromStdString(row.description),
                                       QString::fromStdString(row.type)});
    });
    report::ReportDefinition& report = document->report;
    report.master = &document->accounts;
    report::Band& header = exporting::setUpReport(report, heading, l10n::text("Chart of Accounts", "Charte des comptes"));
    const double top = exporting::HeadingLinesHeight + 6;
    const report::FontSpec bold{QStringLiteral("Arial"), 8, true};
    header.addLabel("AccountHeading", l10n::text("Account #", "Compte"), QRectF(0, top, 90, 16)).font = bold;
    header.addLabel("DescriptionHeading", l10n::text("Description", "Description"), QRectF(100, top, 400, 16)).font = bold;
    header.addLabel("TypeHeading", l10n::text("Type", "Type"), QRectF(520, top, 150, 16)).font = bold;
    header.height = top + 20;
    report::Band& detail = report.detail();
    detail.height = 16;
    detail.addDataText("Glm_account", "Glm_account", QRectF(0, 0, 90, 16));
    detail.addDataText("Glm_description", "Glm_description", QRectF(100, 0, 410, 16));
    detail.addDataText("Glm_type", "Glm_type", QRectF(520, 0, 150, 16));
    return document;
}

} // namespace tamdesk::gl
