/*
 * Builds the printable list of suppliers, in a detailed or a summary layout, as a party document
 * whose dataset is chosen by a supplier code range and a territory pattern. buildSupplierList
 * turns the selection into a party choice, makes the landscape document and lets setUpReport
 * supply the page header band. It then hands the document and that band to one layout function,
 * which adds the column headings to the header and the data fields to the detail band. Each
 * field's third argument is the line it takes inside its column, so several values can stack under
 * one heading.
 */
#include "SupplierList.h"

#include "arap/reports/ListLayout.h"
#include "arap/reports/PartyDocument.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/Text.h"
#include "report/DatasetSource.h"

namespace tamdesk::ap {

using arap::ListColumn;
using l10n::text;
using report::Band;

namespace {

// Whole numbers with thousands separators: a credit limit of 10000 prints as 10,000.
const QString Credit = QStringLiteral("#,##0");
// Two decimals: a discount of 2 prints as 2.00.
const QString Discount = QStringLiteral("0.00");
// The second section formats negatives, so -100 prints as -$100.00 and 1234.5 as $1,234.50.
const QString Amount = QStringLiteral("$#,##0.00;-$#,##0.00");


// Detailed layout: each supplier gets a block with the address under the name and three values
// stacked under the dates and amounts headings.
void layOutDetailed(arap::PartyDocument& list, Band& header)
{
    // The columns marked Qt::AlignRight hold the numeric fields; every other column is left
    // aligned.
    const ListColumn code{0, 65}, name{70, 250}, telephone{325, 95}, contact{425, 140}, dates{570, 80},
        credit{655, 75, Qt::AlignRight}, paymentDiscount{735, 50, Qt::AlignRight},
        purchaseDiscount{790, 55, Qt::AlignRight}, amounts{850, 110, Qt::AlignRight};
    arap::addHeading(header, "SupplierHeading", code, {text("Supplier", "Fournisseur")});
    arap::addHeading(header, "NameHeading", name, {text("Name/Address", "Nom/Adresse")});
    arap::addHeading(header, "TelephoneHeading", telephone, {text("Telephone", "Téléphone")});
    arap::addHeading(header, "ContactHeading", contact, {text("Contact", "Contact")});
    arap::addHeading(header, "DatesHeading", dates,
                     {text("Purchase", "Achats"), text("Payment", "Paiements"), text("Creation", "Création")});
    arap::addHeading(header, "CreditHeading", credit, {text("Credit", "Crédit")});
    arap::addHeading(header, "PaymentDiscountHeading", paymentDiscount, {text("Pmt", "Pmt"), text("Disc.", "Esc.")});
    arap::addHeading(header, "PurchaseDiscountHeading", purchaseDiscount, {text("Purch", "Achats"), text("disc.", "Esc.")});
    arap::addHeading(header, "AmountsHeading", amounts,
                     {text("Current bal", "Solde courant"), text("Purch. YTD", "Achats cumul."),
                      text("Purch. MTD", "Achats mois")});
    // Three is the most labels any heading here stacks (dates and amounts), so the header is three
    // lines deep.
    arap::endHeadings(header, 3);

    Band& block = list.report.detail();
    // Seven lines hold the name plus the six address lines, which is the tallest column in the
    // block.
    block.height = 7 * arap::LineHeight + 5;
    arap::addField(block, "Sup_code", code, 0);
    arap::addField(block, "Sup_name", name, 0);
    // The order of this array is the print order, so the postal code comes just before the
    // country.
    const char* address[] = {"Sup_adr1", "Sup_adr2", "Sup_city", "Sup_prov", "Sup_postal_code", "Sup_country"};
    for (int line = 1; line <= 6; ++line)
        arap::addField(block, address[line - 1], name, line);
    arap::addField(block, "Sup_tel", telephone, 0);
    arap::addField(block, "Sup_contact", contact, 0);
    // Last purchase, last payment and creation dates stack in that order, matching the three
    // labels of the dates heading.
    arap::addField(block, "Sup_date_last_purch", dates, 0);
    arap::addField(block, "Sup_date_last_pmt", dates, 1);
    arap::addField(block, "Sup_date_created", dates, 2);
    arap::addField(block, "Sup_credit_limit", credit, 0, Credit);
    arap::addField(block, "Sup_pmt_discount", paymentDiscount, 0, Discount);
    arap::addField(block, "Sup_purch_discount", purchaseDiscount, 0, Discount);
    // Current balance, purchases this year and purchases this month stack under the three labels
    // of the amounts heading.
    arap::addField(block, "Sup_current_bal", amounts, 0, Amount);
    arap::addField(block, "Sup_purch_ytd", amounts, 1, Amount);
    arap::addField(block, "Sup_purch_mth", amounts, 2, Amount);
}

// Summary layout: one line per supplier, with no address, showing only the creation date and the
// current balance.
void layOutSummary(arap::PartyDocument& list, Band& header)
{
    const ListColumn code{0, 65}, name{70, 250}, telephone{325, 95}, contact{425, 150}, created{580, 75},
        credit{660, 75, Qt::AlignRight}, paymentDiscount{740, 55, Qt::AlignRight}, balance{800, 110, Qt::AlignRight};
    arap::addHeading(header, "SupplierHeading", code, {text("Supplier", "Fournisseur")});
    arap::addHeading(header, "NameHeading", name, {text("Name/Address", "Nom/Adresse")});
    arap::addHeading(header, "TelephoneHeading", telephone, {text("Telephone", "Téléphone")});
    arap::addHeading(header, "ContactHeading", contact, {text("Contact", "Contact")});
    arap::addHeading(header, "CreatedHeading", created, {text("Creation", "Création")});
    arap::addHeading(header, "CreditHeading", credit, {text("Credit", "Crédit")});
    arap::addHeading(header, "PaymentDiscountHeading", paymentDiscount, {text("Pmt.", "Pmt."), text("Disc.", "Esc.")});
    arap::addHeading(header, "BalanceHeading", balance, {text("Current bal", "Solde courante")});
    // Two heading lines are enough, since no summary heading has more than two labels ("Pmt." over
    // "Disc.").
    arap::endHeadings(header, 2);

    Band& line = list.report.detail();
    // A single printed line per supplier, so the band is one line high.
    line.height = arap::LineHeight + 1;
    arap::addField(line, "Sup_code", code, 0);
    arap::addField(line, "Sup_name", name, 0);
    arap::addField(line, "Sup_tel", telephone, 0);
    arap::addField(line, "Sup_contact", contact, 0);
    // The column headed "Creation" shows the date the supplier was created.
    arap::addField(line, "Sup_date_created", created, 0);
    arap::addField(line, "Sup_credit_limit", credit, 0, Credit);
    arap::addField(line, "Sup_pmt_discount", paymentDiscount, 0, Discount);
    arap::addField(line, "Sup_current_bal", balance, 0, Amount);
}

} // namespace

// When the bounds are the wrong way round, no supplier is selected and the document prints no page
// at all, not even the heading.
std::unique_ptr<reportform::ReportDocument> buildSupplierList(db::Database& company, const SupplierListSelection& selection,
                                                             const reportform::ReportHeading& heading)
{
    // The supplier bounds and the territory come from the selection; the two middle members are
    // left empty.
    const arap::PartyChoice choice{selection.fromSupplier, selection.toSupplier, {}, {}, selection.territory};
    auto list = std::make_unique<arap::PartyDocument>(company, QStringLiteral("List of suppliers"),
                                                      arap::partySelection(arap::SupplierFields, choice));
    report::ReportDefinition& report = list->report;
    // The orientation is set before the layout, so the columns are laid out on a landscape page.
    report.page.orientation = QPageLayout::Landscape;
    const QString title = text("List of suppliers", "Liste des fournisseurs");
    // The two layouts pass different measures to setUpReport, which returns the header band that
    // the layout then fills.
    if (selection.detailed)
        layOutDetailed(*list, reportform::setUpReport(report, heading, title, report::millimetres(9.9)));
    else
        layOutSummary(*list, reportform::setUpReport(report, heading, title, report::millimetres(12.7)));
    return list;
}

} // namespace tamdesk::ap
