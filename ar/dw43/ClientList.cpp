/*
 * Builds the list of clients as a landscape report over the client rows. buildClientList turns the
 * form's selection into a party selection and creates the PartyDocument that holds the report
 * definition. setUpReport fills the page heading and hands back the column heading band. The
 * detailed or the summary layout then fills that band and the detail band. Both layouts use the
 * same client fields: the detailed one stacks several of them per column over seven lines, the
 * summary keeps one line per client, and only the detailed one takes the tax headings setting.
 */
#include "ClientList.h"

#include "arap/reports/ListLayout.h"
#include "arap/reports/PartyDocument.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/Text.h"
#include "report/DatasetSource.h"

namespace tamdesk::ar {

using arap::ListColumn;
using l10n::text;
using report::Band;

namespace {

// Whole amounts with thousands grouping: a credit limit of 5000 prints as "5,000".
const QString Credit = QStringLiteral("#,##0");
// Always two decimals: a discount of 2.5 prints as "2.50".
const QString Discount = QStringLiteral("0.00");

arap::PartySelection partySelection(const ClientListSelection& selection)
{
    // The ranges and territory go in the order the arap selection takes them; the last flag is
    // true only for salesman order, which sorts the clients by salesrep rather than by code.
    return arap::partySelection(arap::ClientFields,
                                {selection.fromClient, selection.toClient, selection.fromSalesman, selection.toSalesman,
                                 selection.territory, selection.order == ClientOrder::Salesmen});
}

void layOutDetailed(arap::PartyDocument& list, Band& header, TaxHeadings taxes)
{
    const ListColumn code{0, 65}, name{70, 250}, telephone{325, 95}, shipVia{425, 120}, tax{550, 60}, territory{615, 35},
        salesman{655, 90}, dates{750, 80}, credit{835, 75, Qt::AlignRight}, discount{915, 60, Qt::AlignRight};
    const bool neutral = taxes == TaxHeadings::Neutral;
    arap::addHeading(header, "ClientHeading", code, {text("Client", "Client")});
    arap::addHeading(header, "NameHeading", name, {text("Name/Address", "Nom/Adresse")});
    arap::addHeading(header, "TelephoneHeading", telephone, {text("Telephone", "Téléphone")});
    arap::addHeading(header, "ShipViaHeading", shipVia, {text("Ship via", "Exp. via")});
    // Canadian headings read "Provincial" over "Tax"; the neutral one leaves the first line blank
    // and puts "Tax 2" on the second, so the second heading line is used either way.
    arap::addHeading(header, "ProvincialHeading", tax,
                     {neutral ? QString() : text("Provincial", "Taxe"), neutral ? text("Tax 2", "Taxe 2") : text("Tax", "Prov.")});
    arap::addHeading(header, "TerritoryHeading", territory, {text("Ter", "Ter")});
    arap::addHeading(header, "SalesmanHeading", salesman, {text("Salesman", "Vendeur")});
    arap::addHeading(header, "DatesHeading", dates,
                     {text("Lst sale", "Drn.vnt"), text("Lst Pmt", "Dern.Pmt"), text("Creation", "Création")});
    arap::addHeading(header, "CreditHeading", credit, {text("Credit", "Crédit")});
    arap::addHeading(header, "DiscountHeading", discount, {text("Dis", "Esc")});
    // The deepest heading, the dates, has three lines, and 3 is passed here; every summary heading
    // has one line and the summary passes 1.
    arap::endHeadings(header, 3);

    Band& block = list.report.detail();
    block.height = 7 * arap::LineHeight + 5;
    arap::addField(block, "Cli_code", code, 0);
    arap::addField(block, "Cli_name", name, 0);
    const char* address[] = {"Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov", "Cli_country", "Cli_postal_code"};
    for (int line = 1; line <= 6; ++line)
        arap::addField(block, address[line - 1], name, line);
    arap::addField(block, "Cli_tel", telephone, 0);
    // The memo wraps within the block rather than growing it.
    auto& ship = arap::addField(block, "Cli_ship_via", shipVia, 0);
    ship.geometry.setHeight(7 * arap::LineHeight);
    ship.stretch = true;
    arap::addFieldText(block, list.parties, "Cli_tax_pro", tax, 0);
    arap::addText(block, "FederalLabel", tax, 1, neutral ? QString() : text("Federal", "Taxe"));
    arap::addText(block, "FederalLabel2", tax, 2, neutral ? text("Tax 1", "Taxe 1") : text("Tax", "Fédéral"));
    arap::addFieldText(block, list.parties, "Cli_tax_fed", tax, 3);
    arap::addField(block, "Cli_terr", territory, 0);
    arap::addField(block, "Cli_salesrep", salesman, 0);
    arap::addText(block, "BillToLabel", salesman, 1, text("Bill to", "Facturer à"));
    arap::addField(block, "Cli_charge_to", salesman, 2);
    // The three dates stack in the order of the three-line dates heading: last sale, last payment,
    // creation.
    arap::addField(block, "Cli_date_last_sale", dates, 0);
    arap::addField(block, "Cli_date_last_pmt", dates, 1);
    arap::addField(block, "Cli_date_created", dates, 2);
    arap::addField(block, "Cli_credit_limit", credit, 0, Credit);
    arap::addField(block, "Cli_discount", discount, 0, Discount);
}

void layOutSummary(arap::PartyDocument& list, Band& header)
{
    const ListColumn code{0, 65}, name{70, 240}, telephone{315, 95}, shipVia{415, 120}, territory{540, 35},
        salesman{580, 80}, billTo{665, 80}, created{750, 75}, credit{830, 70, Qt::AlignRight},
        discount{905, 55, Qt::AlignRight};
    arap::addHeading(header, "ClientHeading", code, {text("Client", "Client")});
    arap::addHeading(header, "NameHeading", name, {text("Name/Address", "Nom/Adresse")});
    arap::addHeading(header, "TelephoneHeading", telephone, {text("Telephone", "Téléphone")});
    arap::addHeading(header, "ShipViaHeading", shipVia, {text("Ship via", "Exp. via")});
    arap::addHeading(header, "TerritoryHeading", territory, {text("Ter", "Ter")});
    arap::addHeading(header, "SalesmanHeading", salesman, {text("Salesman", "Vendeur")});
    arap::addHeading(header, "BillToHeading", billTo, {text("Bill to", "Charger")});
    arap::addHeading(header, "CreatedHeading", created, {text("Creation", "Création")});
    arap::addHeading(header, "CreditHeading", credit, {text("Credit", "Crédit")});
    arap::addHeading(header, "DiscountHeading", discount, {text("Dis", "Esc")});
    arap::endHeadings(header, 1);

    Band& line = list.report.detail();
    // One line per client; the address, the taxes and the last sale and payment dates are left out
    // of this layout.
    line.height = arap::LineHeight + 1;
    arap::addField(line, "Cli_code", code, 0);
    arap::addField(line, "Cli_name", name, 0);
    arap::addField(line, "Cli_tel", telephone, 0);
    arap::addField(line, "Cli_ship_via", shipVia, 0).stretch = true;
    arap::addField(line, "Cli_terr", territory, 0);
    arap::addField(line, "Cli_salesrep", salesman, 0);
    arap::addField(line, "Cli_charge_to", billTo, 0);
    arap::addField(line, "Cli_date_created", created, 0);
    arap::addField(line, "Cli_credit_limit", credit, 0, Credit);
    arap::addField(line, "Cli_discount", discount, 0, Discount);
}

} // namespace

std::unique_ptr<reportform::ReportDocument> buildClientList(db::Database& company, const ClientListSelection& selection,
                                                           const reportform::ReportHeading& heading, TaxHeadings taxes)
{
    // The document owns the report definition and reads the clients through the party selection as
    // it prints.
    auto list = std::make_unique<arap::PartyDocument>(company, QStringLiteral("List of Clients"), partySelection(selection));
    report::ReportDefinition& report = list->report;
    report.page.orientation = QPageLayout::Landscape;
    const QString title = text("List of Clients", "Liste des clients");
    // setUpReport lays out the page heading and returns the band the column headings go in; the
    // two layouts pass it different measures in millimetres.
    if (selection.detailed)
        layOutDetailed(*list, reportform::setUpReport(report, heading, title, report::millimetres(9.9)), taxes);
    else
        layOutSummary(*list, reportform::setUpReport(report, heading, title, report::millimetres(12.7)));
    // The PartyDocument is returned through its ReportDocument base, still owning the report it
    // prints.
    return list;
}

} // namespace tamdesk::ar
