/*
 * Fills the list-test company with six client rows and three supplier rows inside one transaction,
 * after the base fixture has made the "cli" and "sup" tables. Each Row pairs field names with
 * values. Only the first client and the first supplier fill their address, date and amount fields;
 * the others set just a code, a name and some of territory and salesrep, so the lists meet empty
 * values.
 */
#include "ListCompany.h"

#include "db/Transaction.h"

namespace tamdesk::arap::test {

namespace {

using db::Date;
using db::Money;
using db::Value;

// Territories A, AB, ABC, BA and XB, and salesreps S1 (twice), S10, S2 and R9, give prefix,
// wildcard and ordering cases. C004 has no salesrep and C005 no territory, so blanks show up. C006
// shares S1 with C001, so code order within one salesrep can be seen.
const Row clients[] = {
    {{"Cli_code", Value("C001")}, {"Cli_name", Value("Alpha Ltd")}, {"Cli_adr1", Value("12 Main Street")},
     {"Cli_adr2", Value("Suite 4")}, {"Cli_city", Value("Montreal")}, {"Cli_prov", Value("Quebec")},
     {"Cli_country", Value("Canada")}, {"Cli_postal_code", Value("H2X 1Y4")}, {"Cli_tel", Value("514-555-0101")},
     {"Cli_ship_via", Value("Truck")}, {"Cli_tax_pro", Value(true)}, {"Cli_tax_fed", Value(false)},
     {"Cli_terr", Value("A")}, {"Cli_salesrep", Value("S1")}, {"Cli_charge_to", Value("C009")},
     {"Cli_date_last_sale", Value(Date(2026, 3, 15))}, {"Cli_date_last_pmt", Value(Date(2026, 3, 20))},
     {"Cli_date_created", Value(Date(2025, 1, 10))}, {"Cli_credit_limit", Value(5000)}, {"Cli_discount", Value(2.5)}},
    {{"Cli_code", Value("C002")}, {"Cli_name", Value("Bravo Inc")}, {"Cli_terr", Value("AB")},
     {"Cli_salesrep", Value("S10")}, {"Cli_date_created", Value(Date(2025, 2, 11))}},
    {{"Cli_code", Value("C003")}, {"Cli_name", Value("Charlie Co")}, {"Cli_terr", Value("ABC")},
     {"Cli_salesrep", Value("S2")}},
    {{"Cli_code", Value("C004")}, {"Cli_name", Value("Delta Corp")}, {"Cli_terr", Value("BA")}},
    {{"Cli_code", Value("C005")}, {"Cli_name", Value("Echo Ltd")}, {"Cli_salesrep", Value("R9")}},
    {{"Cli_code", Value("C006")}, {"Cli_name", Value("Foxtrot")}, {"Cli_terr", Value("XB")},
     {"Cli_salesrep", Value("S1")}},
};

// F003 has no territory, so a wildcard territory pattern is checked against an empty one. F001
// builds its money fields from text.
const Row suppliers[] = {
    {{"Sup_code", Value("F001")}, {"Sup_name", Value("Northern Paper")}, {"Sup_adr1", Value("1 Mill Road")},
     {"Sup_adr2", Value("Unit 2")}, {"Sup_city", Value("Ottawa")}, {"Sup_prov", Value("Ontario")},
     {"Sup_postal_code", Value("K1A 0B1")}, {"Sup_country", Value("Canada")}, {"Sup_tel", Value("613-555-0199")},
     {"Sup_contact", Value("Marie Roy")}, {"Sup_terr", Value("N")}, {"Sup_date_last_purch", Value(Date(2026, 2, 5))},
     {"Sup_date_last_pmt", Value(Date(2026, 2, 28))}, {"Sup_date_created", Value(Date(2024, 6, 1))},
     {"Sup_credit_limit", Value(10000)}, {"Sup_pmt_discount", Value(2.0)}, {"Sup_purch_discount", Value(5.0)},
     {"Sup_current_bal", Value(Money::fromText("1234.50"))}, {"Sup_purch_ytd", Value(Money::fromText("20000.00"))},
     {"Sup_purch_mth", Value(Money::fromText("3000.00"))}},
    {{"Sup_code", Value("F002")}, {"Sup_name", Value("Southern Ink")}, {"Sup_terr", Value("S")}},
    {{"Sup_code", Value("F003")}, {"Sup_name", Value("Eastern Tools")}},
};

} // namespace

void ListCompanyTest::SetUp()
{
    // Tables are created first and IsSkipped is checked right after, because the base may skip the
    // test there, and then there is no company to write into.
    createCompany({"cli", "sup"});
    if (IsSkipped())
        return;
    // The nine inserts are committed together by the commit at the end.
    db::Transaction transaction(company);
    for (const Row& row : clients)
        insert("cli", row);
    for (const Row& row : suppliers)
        insert("sup", row);
    transaction.commit();
}

} // namespace tamdesk::arap::test
