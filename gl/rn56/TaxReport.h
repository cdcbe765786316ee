#pragma once
// The detailed calculation of the sales-tax return without widgets: total supplies from the revenue
// accounts, the two taxes collectible, the input credits and refunds, the instalments paid and what
// is payable or refundable, all from the period columns of the chart (one pass over the accounts);
// and the entries the report remembers per company between calls.
#include "reportform/ReportFrame.h"

#include "core/Money.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// The entries as typed: the five accounts (tax 1 collectible, tax 2 collectible, tax 1 input
// credits, tax 2 input refunds, tax 1 instalments) and the two period ranges.
struct TaxSelection {
    std::array<QString, 5> accounts;
    QString tax1From, tax1To, tax2From, tax2To;
};

struct TaxFigures {
    db::Money supplies;       // Curr_6
    db::Money collectible1;   // Curr_1
    db::Money collectible2;   // Curr_2
    db::Money inputCredits1;  // Curr_3
    db::Money inputRefunds2;  // Curr_4
    db::Money instalments1;   // Curr_5
    db::Money payable1;       // Curr_7
    db::Money payable2;       // Curr_8
};

// The tax 1 range must start at a period (1 or more) for anything to be computed.
std::optional<QString> taxRefusal(const TaxSelection& selection);

TaxFigures taxFigures(db::Database& company, const TaxSelection& selection);

// The international wording names the taxes "Tax 1" and "Tax 2" instead of GST/HST and QST.
enum class TaxWording { Canadian, Neutral };

std::unique_ptr<reportform::ReportDocument> buildTaxReport(db::Database& company, const TaxSelection& selection,
                                                          const reportform::ReportHeading& heading,
                                                          TaxWording wording = TaxWording::Canadian);

// The entries remembered for the company (all 0 at first; the table is made when missing), and
// storing them back (each text read as a whole number, 0 when it is not one).
TaxSelection rememberedTaxSelection(db::Database& company);
void rememberTaxSelection(db::Database& company, const TaxSelection& selection);

} // namespace tamdesk::gl
