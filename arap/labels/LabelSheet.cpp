/*
 * Builds the labels report for a kind, a selection and a format. The selection becomes a
 * PartyChoice and an optional MinimumBalance for the PartyDocument, which supplies the parties
 * dataset and the report; the sheet is then set up and each printed item's field is put on its
 * line. The texts read the dataset only when the report evaluates them, so each shows the row
 * being printed.
 */
#include "LabelSheet.h"

#include "LabelGeometry.h"

#include "arap/reports/PartyDocument.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "report/DatasetSource.h"

namespace tamdesk::arap {

namespace {

constexpr double SheetMarginInches = 0.39;

} // namespace

std::unique_ptr<reportform::ReportDocument> buildLabels(db::Database& company, const LabelKind& kind,
                                                       const LabelSelection& selection, const LabelFormat& format)
{
    // The minimum balance is applied only when one was typed, against the kind's own balance
    // field.
    std::optional<MinimumBalance> minimum;
    if (selection.minimumBalance)
        minimum = MinimumBalance{kind.balanceField, *selection.minimumBalance};
    // PartyChoice is filled by position, so these values follow the order of its members.
    const PartyChoice choice{selection.fromCode,   selection.toCode,    selection.fromSalesrep,
                             selection.toSalesrep, selection.territory, selection.bySalesrep};
    auto sheet = std::make_unique<PartyDocument>(company, QStringLiteral("Labels"),
                                                 partySelection(kind.parties, choice), minimum);

    report::ReportDefinition& report = sheet->report;
    report::Band& label = setUpLabelSheet(report, format.across, format.lines, SheetMarginInches);
    const db::Dataset& parties = sheet->parties;
    // format.items is indexed in step with kind.items, so it needs one state per item.
    for (std::size_t i = 0; i < kind.items.size(); ++i) {
        const ItemState state = format.items[i];
        if (!state.printed)
            continue;
        const char* field = kind.items[i].field;
        // The item's edit name becomes the text item's name; a line at or past format.lines puts
        // nothing, as putOnLine returns nullptr for it.
        putOnLine(label, report, format.lines, state.line, QString::fromLatin1(kind.items[i].edit),
                  [&parties, field] { return QString::fromStdString(parties.field(field).asText()); });
    }
    return sheet;
}

} // namespace tamdesk::arap
