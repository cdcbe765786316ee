#include "LabelSheet.h"

#include "arap/reports/PartyDocument.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "report/DatasetSource.h"

namespace tamdesk::arap {

namespace {

constexpr double LinesPerInch = 6;
constexpr double ItemIndentInches = 0.1;
constexpr double SheetMarginInches = 0.39;

} // namespace

std::unique_ptr<reportform::ReportDocument> buildLabels(db::Database& company, const LabelKind& kind,
                                                       const LabelSelection& selection, const LabelFormat& format)
{
    std::optional<MinimumBalance> minimum;
    if (selection.minimumBalance)
        minimum = MinimumBalance{kind.balanceField, *selection.minimumBalance};
    const PartyChoice choice{selection.fromCode,   selection.toCode,    selection.fromSalesrep,
                             selection.toSalesrep, selection.territory, selection.bySalesrep};
    auto sheet = std::make_unique<PartyDocument>(company, QStringLiteral("Labels"),
                                                 partySelection(kind.parties, choice), minimum);

    report::ReportDefinition& report = sheet->report;
    report.printIfEmpty = false;
    const double margin = report::inches(SheetMarginInches);
    report.page.margins = QMarginsF(margin, margin, margin, margin);
    report.font = report::FontSpec{QStringLiteral("Arial"), 10};
    report.columns = format.across;

    report::Band& label = report.detail();
    label.height = report::inches(format.lines / LinesPerInch);
    const double labelWidth = reportform::printableWidth(report) / format.across;
    const double indent = report::inches(ItemIndentInches);
    const db::Dataset& parties = sheet->parties;
    for (std::size_t i = 0; i < kind.items.size(); ++i) {
        const ItemState state = format.items[i];
        // An item given a line at or below the label's last one would print on the next label: it
        // is cut at the label's edge, as a text wider than the label is.
        if (!state.printed || state.line >= format.lines)
            continue;
        const char* field = kind.items[i].field;
        const QRectF place(indent, report::inches(state.line / LinesPerInch), labelWidth - indent,
                           report::inches(1 / LinesPerInch));
        label.addCalcText(QString::fromLatin1(kind.items[i].edit),
                          [&parties, field] { return QString::fromStdString(parties.field(field).asText()); }, place);
    }
    return sheet;
}

} // namespace tamdesk::arap
