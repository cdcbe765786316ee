/*
 * Builds the fixture company that the ledger reports are tested on, replacing whatever the
 * database in the given folder held. It empties the chart (glm), the posted lines (gla) and the
 * journal headers and details (jglh, jgld). It then writes the accounts, the posted lines and two
 * unposted entries, and finally edits the control record. Every row goes through insert, which
 * turns a name-to-value map into a row laid out in the table's field order.
 * ReportCompanyTest::SetUp runs this on company folder 1, then opens its own database there, so
 * the fixture sees the finished data.
 */
#include "ReportCompany.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/DateTime.h"
#include "core/Money.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "companydb/GlmColumns.h"

#include <map>
#include <string>
#include <vector>

namespace tamdesk::gl::test {

namespace {

using db::Money;
using db::Value;

// Amounts are kept as text and parsed with Money::fromText. The periods map holds each period's
// movement by period number, and the opening amount goes in column 0.
struct Account {
    int number;
    const char* description;
    const char* type;
    const char* opening;
    std::map<int, const char*> periods;
};

// Opening balances 1500 + 500 - 150 - 100 - 1750 = 0; every period's movements balance too.
const Account accounts[] = {
    {1010, "Bank", "Asset", "1500.00", {{2, "1150.00"}, {3, "-50.00"}}},
    {1200, "Accounts receivable", "Asset", "500.00", {{1, "1150.00"}, {2, "-1150.00"}, {3, "575.00"}}},
    {2100, "GST/HST payable", "Liability", "-150.00", {{1, "-50.00"}, {3, "25.00"}}},
    {2200, "QST payable", "Liability", "-100.00", {{1, "-100.00"}, {3, "-50.00"}}},
    {4000, "Sales", "Revenue", "-1750.00", {{1, "-1000.00"}, {3, "-500.00"}}},
};

// A journal of 0 is written with Gla_type "0"; any other journal gets an empty type.
struct Line {
    int account, period, journal;
    db::Date date;
    const char* reference;
    const char* amount;
    const char* description;
};

// Every reference balances, for example S100: 1150 - 1000 - 50 - 100 = 0. Each account's lines in
// a period add up to its period amount in the accounts table, for example 1200 in period 3 has
// 575.00.
const Line lines[] = {
    {1200, 1, 1, db::Date(2026, 1, 15), "S100", "1150.00", "Invoice 100"},
    {4000, 1, 1, db::Date(2026, 1, 15), "S100", "-1000.00", "Invoice 100"},
    {2100, 1, 1, db::Date(2026, 1, 15), "S100", "-50.00", "Invoice 100"},
    {2200, 1, 1, db::Date(2026, 1, 15), "S100", "-100.00", "Invoice 100"},
    {1010, 2, 2, db::Date(2026, 2, 10), "R200", "1150.00", "Receipt 200"},
    {1200, 2, 2, db::Date(2026, 2, 10), "R200", "-1150.00", "Receipt 200"},
    {2100, 3, 0, db::Date(2026, 3, 5), "G300", "50.00", "GST remittance"},
    {1010, 3, 0, db::Date(2026, 3, 5), "G300", "-50.00", "GST remittance"},
    {1200, 3, 1, db::Date(2026, 3, 20), "S301", "575.00", "Invoice 301"},
    {4000, 3, 1, db::Date(2026, 3, 20), "S301", "-500.00", "Invoice 301"},
    {2100, 3, 1, db::Date(2026, 3, 20), "S301", "-25.00", "Invoice 301"},
    {2200, 3, 1, db::Date(2026, 3, 20), "S301", "-50.00", "Invoice 301"},
};

void empty(db::Database& company, const std::string& table)
{
    db::Dataset rows(company);
    rows.setTableName(table);
    rows.open();
    // Keeps moving to the first row and removing it until nothing is left; on an already empty
    // table the loop body never runs.
    for (rows.first(); !rows.isEmpty(); rows.first())
        rows.remove();
    rows.close();
}

void insert(db::Database& company, const std::string& table, const std::map<std::string, Value>& values)
{
    db::Table rows(company, table);
    // Sized to the table's full field count, so any field the map does not name keeps a default
    // Value.
    std::vector<Value> row(rows.definition().fields.size());
    for (const auto& [field, value] : values)
        row[size_t(rows.fieldIndex(field))] = value;
    rows.insert(row);
}

// Writes one detail row per amount, then a header row carrying the totals. The period is always 3.
void journalEntry(db::Database& company, const char* reference, db::Date date, const char* type, const char* memo,
                  const std::vector<std::pair<int, const char*>>& amounts)
{
    Money debit, credit;
    for (const auto& [account, amount] : amounts) {
        const Money value = Money::fromText(amount);
        // A positive amount is a debit and a negative one a credit, stored positive. For J1,
        // -12.50 on 1010 becomes credit 12.50 and 12.50 on 4000 becomes debit 12.50, so the header
        // totals are 12.50 and 12.50.
        const Money lineDebit = value < Money() ? Money() : value;
        const Money lineCredit = value < Money() ? -value : Money();
        debit += lineDebit;
        credit += lineCredit;
        insert(company, "jgld",
               {{"Jgld_period", Value(3)}, {"Jgld_reference", Value(reference)}, {"Jgld_date", Value(date)},
                {"Jgld_account", Value(account)}, {"Jgld_debit", Value(lineDebit)}, {"Jgld_credit", Value(lineCredit)}});
    }
    insert(company, "jglh",
           {{"Jglh_period", Value(3)}, {"Jglh_reference", Value(reference)}, {"Jglh_date", Value(date)},
            {"Jglh_type", Value(type)}, {"Jglh_tot_debit", Value(debit)}, {"Jglh_tot_credit", Value(credit)},
            {"Jglh_memo", Value(memo)}});
}

} // namespace

void fillReportCompany(const std::filesystem::path& folder)
{
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    for (const char* table : {"glm", "gla", "jglh", "jgld"})
        empty(company, table);
    for (const Account& account : accounts) {
        // Period column 0 of the current set holds the opening balance; each entry in periods then
        // fills its own column.
        std::map<std::string, Value> values{{"Glm_account", Value(account.number)},
                                            {"Glm_description", Value(account.description)},
                                            {"Glm_type", Value(account.type)},
                                            {companydb::glmPeriodField(companydb::GlmColumnSet::Current, 0),
                                             Value(Money::fromText(account.opening))}};
        for (const auto& [period, amount] : account.periods)
            values[companydb::glmPeriodField(companydb::GlmColumnSet::Current, period)] = Value(Money::fromText(amount));
        insert(company, "glm", values);
    }
    for (const Line& line : lines)
        insert(company, "gla",
               {{"Gla_accnt", Value(line.account)}, {"Gla_period", Value(line.period)}, {"Gla_jrnl", Value(line.journal)},
                {"Gla_date", Value(line.date)}, {"Gla_reference", Value(line.reference)},
                {"Gla_amount", Value(Money::fromText(line.amount))}, {"Gla_type", Value(line.journal == 0 ? "0" : "")},
                {"Gla_desc", Value(line.description)}});
    // Two entries of period 3 not yet posted; both touch the bank account.
    journalEntry(company, "J1", db::Date(2026, 3, 25), "0- Regular", "Bank charges",
                 {{1010, "-12.50"}, {4000, "12.50"}});
    // Uses account 1010 on two lines: debits 100 + 20 = 120 against a 120 credit on 1200.
    journalEntry(company, "J2", db::Date(2026, 3, 28), "0- Regular", "Correction",
                 {{1010, "100.00"}, {1010, "20.00"}, {1200, "-120.00"}});

    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    // Edits the first existing ctrl row in place rather than inserting one.
    control.first();
    control.edit();
    control.field("Ctrl_gl_period").setAsInteger(3);
    control.field("Ctrl_ar_accnt").setAsInteger(1200);
    control.field("Ctrl_bank_accnt1").setAsInteger(1010);
    control.field("Ctrl_fed_tax_accnt").setAsInteger(2100);
    control.field("Ctrl_Pro_tax_accnt").setAsInteger(2200);
    control.field("Ctrl_sales_accnt1").setAsInteger(4000);
    control.field("Ctrl_sales_accnt2").setAsInteger(0);
    control.post();
    control.close();
}

void ReportCompanyTest::SetUp()
{
    ModuleFixture::SetUp();
    // The base SetUp runs first; the reason given here is passed to breaksBooksOnPurpose.
    breaksBooksOnPurpose("lays out the columns, lines and rows the ledger's reports read; posts nothing");
    makeInstallation();
    // The installation must exist before company folder 1 is filled, and the database is opened
    // only after filling.
    fillReportCompany(companyFolder(1));
    company.setPath(companyFolder(1));
    company.open();
}

} // namespace tamdesk::gl::test
