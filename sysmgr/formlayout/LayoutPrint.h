#pragma once
// Turning a stored layout into printed elements of a report: every label becomes a text bound to the
// datum its code names, or a fixed text, at its stored place and in its stored font; the picture
// becomes a picture in the header. The test prints of the designers and the printers of statements,
// cheques and documents build their reports with these rules.
#include "FormLayout.h"

#include <functional>

namespace tamdesk::report {
class Band;
class DataSource;
class ReportDefinition;
}

namespace tamdesk::formlayout {

// The height of a detail row of a printed layout: its labels print at the top of each row.
inline constexpr double detailRowInches = 1.0 / 6.0;

struct PrintRules {
    FormKind kind = FormKind::Statement;
    // The source of a code list's data name ("client", "line", ...); null when the print has none,
    // and then the label prints nothing.
    std::function<report::DataSource*(const QString& data)> source;
    // Cheques: every data-bound text is this many pixels wide (96 to the inch), not stretched, and
    // the stored width applies to fixed texts only. Zero keeps the stored width for all.
    int dataWidth = 0;
    // A fixed text (a label without a code) of a section printed per detail row keeps its stored
    // line, as the cheque printer places it; otherwise every label of such a section prints at the
    // top of each row.
    bool fixedTextsKeepLine = false;
    // Amounts print in the currency format of the regional settings (symbol, its side, negative
    // form), as a cheque shows them; otherwise as "#,##0.00".
    bool currencyAmounts = false;
};

// The data a document's codes read, by the names the code list gives them; a document print and
// the designer's test print of a document fill it from their own rows.
struct DocumentSources {
    report::DataSource* header = nullptr;
    report::DataSource* line = nullptr;
    report::DataSource* client = nullptr;
    report::DataSource* salesrep = nullptr;
    report::DataSource* product = nullptr;
    report::DataSource* control = nullptr;
    report::DataSource* company = nullptr;

    // The source of a data name; null for a name a document has no data for.
    report::DataSource* find(const QString& data) const;
};

// Adds one label to the band of its section. Labels of a section printed per detail row print at
// the top of each row, whatever their stored line (fixed texts excepted when the rules say so).
void addLayoutLabel(report::Band& band, const LayoutLabel& label, const PrintRules& rules);

// Adds the picture to the header band, sized as the picture at 96 pixels to the inch. A picture that
// cannot be read is left out; the rest of the layout prints.
void addLayoutPicture(report::Band& band, const LayoutPicture& picture);

// The paper of the report from the page row: its size in inches, landscape when wider than 8.5
// inches, no margins.
void applyPage(report::ReportDefinition& report, const PageSizes& page);

// The data field a code names, as the print's data carries it (the few codes whose field the data
// names differently are read from the field of the same meaning); empty when the source has none.
QString boundField(const report::DataSource& source, const QString& field);

} // namespace tamdesk::formlayout
